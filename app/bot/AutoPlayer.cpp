#include "app/bot/AutoPlayer.h"

#include "app/headless/InputGate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/BattleStartTrigger.h"
#include "game/combat/BattleZone.h"
#include "game/combat/Bot.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/EnterBattleZone.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Level.h"
#include "game/combat/Mutant.h"
#include "game/combat/Props.h"
#include "game/frame/IInterfacePanel.h"
#include "game/frame/ResourceType.h"
#include "game/frame/UIController.h"
#include "game/hero/Attacker.h"
#include "game/hero/PlayerController.h"
#include "game/hub/BarEventTrigger.h"
#include "game/hub/BarEventZone.h"
#include "game/hub/BarEventZoneCircle.h"
#include "game/hub/DNAMiningZone.h"
#include "game/hub/PaymentZone.h"
#include "game/hub/RoomEventZone.h"
#include "game/hub/UpgradeTerminal.h"
#include "game/presentation/CineCameraController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/PickUpObject.h"
#include "game/resources/ResourcesGrid.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/BattleTriggerPopUp.h"
#include "game/ui/HeroUpgradePanel.h"
#include "game/ui/LevelResultPanel.h"
#include "game/ui/SlotCard.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeMutantsPanel.h"
#include "game/ui/UpgradeViewPanel.h"

namespace {

// How much a metre of walking weighs against a goal's priority.
constexpr float kDistanceWeight = 0.35f;
// Bonus that keeps the player on the job it is doing.
constexpr float kStickiness = 12.f;
// Below this share of full health the hero backs off until it has healed.
constexpr float kRetreatHealth = 0.45f;
// How long the thumb leaves the stick to throw.
constexpr float kReleaseTime = 0.1f;
// Half the side of a battle level's floor, less a margin.
constexpr float kArenaHalf = 13.f;

bool Shown(const engine::Component* c) {
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}

float RingReach(const BarEventTrigger* trigger) {
    const float radius = trigger && trigger->sphereTrigger ? trigger->sphereTrigger->radius : 1.f;
    return std::clamp(radius * 0.4f, 0.2f, 0.6f);
}

int Number(const std::string& text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : -1;
}

bool Alive(const Bot* bot) {
    return bot && bot->gameObject().activeInHierarchy() && bot->Team() == TeamType::Enemy &&
           bot->HeroStats() && !bot->HeroStats()->IsDead;
}

bool Under(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent()) {
        if (t == root)
            return true;
    }
    return false;
}

std::string Where(engine::Vec3 p) {
    auto r = [](float v) { return std::to_string(std::lround(v * 10.f) / 10.0).substr(0, 6); };
    return "[" + r(p.x) + "," + r(p.z) + "]";
}

}  // namespace

AutoPlayer::AutoPlayer(engine::Scene& world, PlayerStorage& storage, InputGate& input,
                       uint32_t seed)
    : world(world),
      storage(storage),
      input(input),
      random(seed ^ 0x5eedb07u),
      walker(seed ^ 0xa11ce5u) {}

const char* AutoPlayer::JobName(Job job) {
    switch (job) {
        case Job::None:
            return "none";
        case Job::Tutorial:
            return "tutorial";
        case Job::Pay:
            return "pay";
        case Job::PickUp:
            return "pickUp";
        case Job::Shelf:
            return "shelf";
        case Job::Mine:
            return "mine";
        case Job::Terminal:
            return "terminal";
        case Job::Battle:
            return "battle";
        case Job::StartFight:
            return "startFight";
        case Job::Props:
            return "props";
        case Job::Fight:
            return "fight";
        case Job::Recruit:
            return "recruit";
        case Job::Wander:
            return "wander";
    }
    return "?";
}

int AutoPlayer::Held(int resourceType) const {
    const PlayerData* data = storage.ConcretePlayerData();
    return data ? data->Inventory.GetResourceCount(static_cast<ResourceType>(resourceType)) : 0;
}
int AutoPlayer::HeldMoney() const {
    return Held(static_cast<int>(ResourceType::Money));
}
int AutoPlayer::HeldDNA() const {
    return Held(static_cast<int>(ResourceType::DNA));
}

bool AutoPlayer::Tap(engine::Button* button) {
    if (!button || !input.Press(*button))
        return false;
    ++presses;
    ++panelTaps;
    sinceTap = 0.f;
    return true;
}

void AutoPlayer::Hold() {
    if (joystick && (joystick->IsPressed() || joystick->Direction() != engine::Vec2(0.f)))
        input.Release(joystick);
}

void AutoPlayer::HandlePanel(UIPanelType panel) {
    Hold();
    walker.Stop();
    if (now - panelSince < 0.6 || sinceTap < kTapInterval)
        return;
    switch (panel) {
        case UIPanelType::Store: {
            lastStore = now;
            auto* store = world.FindObjectOfType<HeroUpgradePanel>();
            if (!store)
                return;
            UpgradeItem* buy = nullptr;
            int buyPrice = std::numeric_limits<int>::max();
            int cheapest = -1;
            int cheapestFight = -1;
            if (store->upgradeViewPanel) {
                for (UpgradeItem* row : store->upgradeViewPanel->upgradeItems) {
                    if (!row || !row->IsBusy() || !row->priceText)
                        continue;
                    const std::string& text = row->priceText->text;
                    const int price = text == "Free" ? 0 : Number(text);
                    if (price < 0)
                        continue;  // "max"
                    if (cheapest < 0 || price < cheapest)
                        cheapest = price;
                    // Losing fight after fight: what makes the hero stronger comes first, and
                    // before the next room.
                    const std::string title = row->titleText ? row->titleText->text : "";
                    const bool fights = title == "Force" || title == "Health";
                    if (fights && (cheapestFight < 0 || price < cheapestFight))
                        cheapestFight = price;
                    const bool open =
                        row->buttonBuy && row->buttonBuy->IsInteractable() && Shown(row->buttonBuy);
                    const bool affordable = Stalled() ? fights && HeldMoney() >= price
                                                      : HeldMoney() - price >= moneyReserve;
                    if (open && price < buyPrice && affordable) {
                        buy = row;
                        buyPrice = price;
                    }
                }
            }
            cheapestUpgrade = cheapest;
            cheapestFightUpgrade = cheapestFight;
            const bool stalled = Stalled();
            if (buy && panelTaps < 6 && Tap(buy->buttonBuy)) {
                if (stalled)
                    paidHubSinceUpgrade = false;
                lossStreak = 0;  // stronger now: give the fights another go first
            } else {
                Tap(store->buttonClose);
            }
            return;
        }
        case UIPanelType::LevelResult:
            if (auto* result = world.FindObjectOfType<LevelResultPanel>()) {
                const bool first = panelTaps == 0;
                if (Tap(result->buttonGet) && first && result->resultTitleText)
                    lossStreak = result->resultTitleText->text == "Win!" ? 0 : lossStreak + 1;
            }
            return;
        case UIPanelType::BattlePopUp:
            if (auto* popUp = world.FindObjectOfType<BattleTriggerPopUp>()) {
                lastBattle = now;
                if (!Tap(popUp->buttonAccept))
                    Tap(popUp->buttonClose);
            }
            return;
        case UIPanelType::UpgradeMutants: {
            // Page through the slots: buy a slot or pay DNA towards a level where the card's
            // button takes it and the purchase leaves enough for the hub; then close.
            lastMutantPanel = now;
            auto* mutants = world.FindObjectOfType<UpgradeMutantsPanel>();
            if (!mutants)
                return;
            if (panelTaps == 0) {
                pagesSeen = 0;
                pageTaps = 0;
            }
            SlotCard* card = mutants->slotCard;
            engine::Button* interact = card ? card->buttonInteract : nullptr;
            const std::string text =
                card && card->buttonInteractText ? card->buttonInteractText->text : "";
            const bool asked = UpgradeMutantsPanel::BuySlotStep(mutants->tutorialController) ||
                               UpgradeMutantsPanel::UpgradeStep(mutants->tutorialController);
            const int price = Number(text);
            bool worth = asked || text == "Free";
            if (price > 0)
                worth = worth || HeldMoney() - price >= moneyReserve;
            else if (text == "Upgrade")
                worth = worth || HeldDNA() - 10 >= dnaReserve;
            if (interact && interact->IsInteractable() && worth && pageTaps < 3 && Tap(interact)) {
                ++pageTaps;
            } else if (pagesSeen + 1 < static_cast<int>(mutants->slotPresets.size()) &&
                       panelTaps < 12 && Tap(mutants->buttonNextSlot)) {
                ++pagesSeen;
                pageTaps = 0;
            } else {
                Tap(mutants->buttonClose);
            }
            return;
        }
        default:
            return;  // loading, location change, film: nothing to press
    }
}

void AutoPlayer::Consider(Goal& best, Job kind, engine::Vec3 at, float reach, float priority,
                          const void* what, const char* label) {
    if (Cooling(what))
        return;
    const engine::Vec3 from = hero->transform().position();
    float score = priority - kDistanceWeight * NavWalker::Flat(from, at);
    if (what && what == current.what && kind == current.job) {
        // Walking off half-way through a purchase or the way into a battle wastes the trip.
        const bool committed = kind == Job::Battle || kind == Job::Terminal || kind == Job::Pay ||
                               kind == Job::Recruit || kind == Job::StartFight;
        score += committed ? 3.f * kStickiness : kStickiness;
    }
    if (score > best.score) {
        best.job = kind;
        best.at = at;
        best.reach = reach;
        best.score = score;
        best.what = what;
        best.label = label;
    }
}

bool AutoPlayer::Cooling(const void* what) const {
    if (!what)
        return false;
    for (const auto& [target, until] : cooldowns) {
        if (target == what && now < until)
            return true;
    }
    return false;
}

void AutoPlayer::PlanHub(Goal& best) {
    const int money = HeldMoney();
    const int dna = HeldDNA();

    if (auto* tutorial = world.FindObjectOfType<TutorialController>()) {
        engine::Vec3 at;
        if (!tutorial->IsTutorialCompleted() && now >= tutorialBlockedUntil &&
            tutorial->CurrentTargetPosition(at))
            Consider(best, Job::Tutorial, at, 0.4f, 100.f, tutorial, "tutorial");
    }

    // What the hub advertises, at the price its label shows.
    int reserve = std::numeric_limits<int>::max();
    int reserveDNA = std::numeric_limits<int>::max();
    bool wantsMoney = false;
    for (PaymentZone* zone : world.FindObjectsOfType<PaymentZone>()) {
        RoomEventZone* label = zone->roomEventZone;
        if (!Shown(zone) || !label || !label->gameObject().activeInHierarchy() ||
            !Shown(zone->barEventTrigger))
            continue;
        if (label->levelLockContainer && label->levelLockContainer->gameObject().activeSelf())
            continue;
        const int owed = label->ShownPrice();
        if (owed <= 0)
            continue;
        const bool isMoney = zone->priceType == ResourceType::Money;
        if (isMoney)
            reserve = std::min(reserve, owed);
        else
            reserveDNA = std::min(reserveDNA, owed);
        if (Held(static_cast<int>(zone->priceType)) >= owed) {
            Consider(best, Job::Pay, zone->barEventTrigger->transform().position(),
                     RingReach(zone->barEventTrigger), 80.f, zone, "pay");
        } else if (isMoney) {
            wantsMoney = true;
        }
    }
    moneyReserve = reserve == std::numeric_limits<int>::max() ? 0 : reserve;
    dnaReserve = reserveDNA == std::numeric_limits<int>::max() ? 0 : reserveDNA;

    for (PickUpObject* pickUp : world.FindObjectsOfType<PickUpObject>()) {
        if (pickUp->canPickUp && pickUp->Trigger && Shown(pickUp->Trigger))
            Consider(best, Job::PickUp, pickUp->transform().position(), 0.3f, 62.f, pickUp,
                     "pickUp");
    }
    for (ResourcesGrid* shelf : world.FindObjectsOfType<ResourcesGrid>()) {
        const int resting = static_cast<int>(shelf->GridPairs().size());
        if (resting > 0)
            Consider(best, Job::Shelf, shelf->transform().position(), 0.3f,
                     50.f + std::min(resting, 15), shelf, "shelf");
    }
    for (UpgradeTerminal* terminal : world.FindObjectsOfType<UpgradeTerminal>()) {
        BarEventTrigger* ring = terminal->eventZone ? terminal->eventZone->eventTrigger : nullptr;
        if (!Shown(ring) || terminal->eventZone->BlockUsing)
            continue;
        const engine::Vec3 at = ring->transform().position();
        if (terminal->panelType == UIPanelType::Store) {
            const bool worth = Stalled()             ? money >= std::max(1, cheapestFightUpgrade)
                               : cheapestUpgrade < 0 ? money > 0
                                                     : money >= cheapestUpgrade + moneyReserve;
            if (worth && now - lastStore > 45.0)
                Consider(best, Job::Terminal, at, RingReach(ring), Stalled() ? 85.f : 52.f,
                         terminal, "store");
        } else if (terminal->panelType == UIPanelType::UpgradeMutants) {
            if (now - lastMutantPanel > 120.0 &&
                (dna >= dnaReserve + 30 || money >= moneyReserve + 80))
                Consider(best, Job::Terminal, at, RingReach(ring), 45.f, terminal, "mutants");
        }
    }

    bool mining = false;
    for (DNAMiningZone* zone : world.FindObjectsOfType<DNAMiningZone>()) {
        if (!zone->IsBusy || !Shown(zone) || !Shown(zone->barEventTrigger))
            continue;
        mining = true;
        Consider(best, Job::Mine, zone->barEventTrigger->transform().position(),
                 RingReach(zone->barEventTrigger), 30.f, zone, "mine");
    }

    if (auto* entry = world.FindObjectOfType<EnterBattleZone>()) {
        BarEventTrigger* ring = entry->eventZone ? entry->eventZone->eventTrigger : nullptr;
        if (Shown(ring) && !entry->eventZone->BlockUsing) {
            const double since = now - lastBattle;
            float priority = 0.f;
            if (since > kBattleInterval)
                priority = wantsMoney ? 58.f : 45.f;
            else if (!mining && since > 20.0)
                priority = 35.f;
            if (priority > 0.f)
                Consider(best, Job::Battle, ring->transform().position(), RingReach(ring), priority,
                         entry, "battle");
        }
    }

    if (best.job == Job::None) {
        const engine::Vec3 at(random.Range(-8.f, 8.f), 0.f, random.Range(-10.f, 2.f));
        Consider(best, Job::Wander, at, 0.6f, 0.f, nullptr, "wander");
    }
}

void AutoPlayer::PlanBattle(Goal& best) {
    auto* zone = world.FindObjectOfType<BattleZone>();
    Level* level = zone ? zone->Level() : nullptr;
    if (!level || level->IsFinished())
        return;  // the result panel is on its way
    const engine::Vec3 self = hero->transform().position();
    if (!zone->IsLevelStarted()) {
        for (BattleStartTrigger* start : world.FindObjectsOfType<BattleStartTrigger>()) {
            if (Under(&start->transform(), &level->transform()))
                Consider(best, Job::StartFight, start->transform().position(), 0.3f, 100.f, start,
                         "startFight");
        }
        return;
    }
    const Bot* nearest = nullptr;
    float nearDistance = 1e9f;
    for (const Bot* bot : level->enemies) {
        if (!Alive(bot))
            continue;
        const float d = NavWalker::Flat(self, bot->transform().position());
        if (d < nearDistance) {
            nearDistance = d;
            nearest = bot;
        }
    }
    // A beaten mutant waits in its ring; standing there under fire is no plan, so the ring
    // comes once nobody is left shooting.
    for (Bot* bot : level->enemies) {
        auto* mutant = dynamic_cast<Mutant*>(bot);
        if (mutant && mutant->recruitingEventZone && Shown(mutant->recruitingEventZone) &&
            Shown(mutant->recruitingEventZone->eventTrigger)) {
            Consider(best, Job::Recruit,
                     mutant->recruitingEventZone->eventTrigger->transform().position(),
                     RingReach(mutant->recruitingEventZone->eventTrigger), nearest ? 40.f : 90.f,
                     mutant, "recruit");
        }
    }
    if (!nearest)
        return;
    if (hero->EnemiesDetector && hero->EnemiesDetector->sphereCollider)
        throwRange = hero->EnemiesDetector->sphereCollider->radius;

    // Props near the hero are gathered by themselves and stay in hand while the hero keeps
    // near them; thrown ones grow back where they were. With none in hand, fetch the nearest.
    auto* attacker = world.FindObjectOfType<Attacker>();
    int held = 0;
    if (attacker) {
        for (const auto& prop : attacker->DetectedProps())
            held += prop.Get() ? 1 : 0;
    }
    if (held == 0 && !retreating) {
        for (Props* prop : level->levelProps) {
            if (prop && prop->CanUse && Shown(prop))
                Consider(best, Job::Props, prop->transform().position(), 5.f, 75.f, prop, "props");
        }
    }
    if (best.job == Job::None)
        Consider(best, Job::Fight, self, 100.f, 80.f, level, "fight");
}

void AutoPlayer::Begin(const Goal& goal) {
    const bool same = goal.what == current.what && goal.job == current.job;
    current = goal;
    job = goal.job;
    if (same)
        return;
    jobStart = now;
    standing = false;
    standStart = -1;
    lastShownPrice = -1;
    lastPriceChange = now;
    ++decisions;
    if (job == Job::Fight) {
        walker.Stop();
        legLeft = 0.f;
    } else {
        walker.SetGoal(goal.at);
    }
    if (job == Job::Pay &&
        static_cast<const PaymentZone*>(goal.what)->priceType == ResourceType::Money)
        paidHubSinceUpgrade = true;
    if (job == Job::Tutorial) {
        tutorialAt = goal.at;
        tutorialSince = now;
    }
    if (onDecision) {
        onDecision("\"goal\":\"" + std::string(JobName(job)) + "\",\"at\":" + Where(goal.at) +
                   ",\"money\":" + std::to_string(HeldMoney()) +
                   ",\"DNA\":" + std::to_string(HeldDNA()));
    }
}

bool AutoPlayer::JobDone() {
    const double stood = standing ? now - standStart : 0.0;
    const double elapsed = now - jobStart;
    if (elapsed > 60.0)
        return true;
    switch (job) {
        case Job::None:
            return true;
        case Job::Wander:
            return !walker.Walking() || elapsed > 8.0;
        case Job::Tutorial: {
            auto* tutorial = world.FindObjectOfType<TutorialController>();
            engine::Vec3 at;
            if (!tutorial || tutorial->IsTutorialCompleted() ||
                !tutorial->CurrentTargetPosition(at) || NavWalker::Flat(at, tutorialAt) > 0.5f)
                return true;
            if (stood > 8.0) {
                // The step needs more than standing here: play on and come back later (later
                // each time the same step stays out of reach).
                tutorialBlocks =
                    NavWalker::Flat(at, tutorialBlockedAt) < 0.5f ? tutorialBlocks + 1 : 1;
                tutorialBlockedAt = at;
                tutorialBlockedUntil = now + 30.0 * tutorialBlocks;
                return true;
            }
            return false;
        }
        case Job::Pay: {
            auto* zone = static_cast<const PaymentZone*>(current.what);
            RoomEventZone* label = zone->roomEventZone;
            if (!label || !label->gameObject().activeInHierarchy())
                return true;
            const int shown = label->ShownPrice();
            if (shown != lastShownPrice) {
                lastShownPrice = shown;
                lastPriceChange = now;
            }
            return shown <= 0 || (stood > 1.0 && now - lastPriceChange > 2.0);
        }
        case Job::PickUp: {
            auto* pickUp = static_cast<const PickUpObject*>(current.what);
            return !pickUp->canPickUp || !Shown(pickUp) || stood > 0.5;
        }
        case Job::Shelf: {
            auto* shelf = static_cast<const ResourcesGrid*>(current.what);
            return shelf->GridPairs().empty() || stood > 1.0;
        }
        case Job::Mine: {
            auto* zone = static_cast<const DNAMiningZone*>(current.what);
            if (!zone->IsBusy || !Shown(zone->barEventTrigger))
                return true;
            return NavWalker::Flat(zone->barEventTrigger->transform().position(), current.at) >
                       0.3f ||
                   stood > 12.0;
        }
        case Job::Terminal:
            return stood > 3.0;
        case Job::Battle:
            return hero->CurrencyWorld != WorldType::Hub || stood > 4.0;
        case Job::StartFight: {
            auto* zone = world.FindObjectOfType<BattleZone>();
            return !zone || zone->IsLevelStarted() || stood > 2.0;
        }
        case Job::Props:
            return stood > 1.0;
        case Job::Fight: {
            // Over with the level (the plan turns to props when none are in hand).
            auto* zone = world.FindObjectOfType<BattleZone>();
            return !zone || !zone->Level() || zone->Level()->IsFinished();
        }
        case Job::Recruit: {
            auto* mutant = static_cast<const Mutant*>(current.what);
            return !mutant->recruitingEventZone || !Shown(mutant->recruitingEventZone) ||
                   stood > 3.0;
        }
    }
    return true;
}

void AutoPlayer::Drive(float dt) {
    const engine::Vec3 self = hero->transform().position();
    engine::Vec3 right = engine::kVecRight;
    if (CineCameraController* cameras = hero->cameraController()) {
        if (engine::Camera* camera = cameras->CurrencyCamera())
            right = camera->transform().right();
    }
    const engine::Vec3 forward = glm::cross(right, engine::kVecUp);
    if (job == Job::Fight) {
        DriveFight(dt, right, forward);
        return;
    }
    const engine::NavWorld* nav = engine::NavWorld::For(world);
    const engine::Vec2 stick = walker.Walking() ? walker.Steer(nav ? &nav->Mesh() : nullptr, self,
                                                               right, forward, current.reach, dt)
                                                : engine::Vec2(0.f);
    if (glm::dot(stick, stick) > 0.f) {
        standing = false;
        input.Stick(joystick, stick);
        return;
    }
    Hold();
    if (!standing) {
        standing = true;
        standStart = now;
    }
}

void AutoPlayer::Tick(double t, float dt) {
    now = t;
    sinceThink += dt;
    sinceTap += dt;
    if (!hero || !hero->gameObject().activeInHierarchy()) {
        hero = world.FindObjectOfType<PlayerController>();
        joystick = nullptr;
        if (!hero)
            return;
    }
    if (!joystick)
        joystick = hero->joystick();
    if (!joystick || !storage.ConcretePlayerData())
        return;

    const UIPanelType panel = UIController::CurrencyPanelType.Get();
    if (panel != shownPanel) {
        shownPanel = panel;
        panelSince = now;
        panelTaps = 0;
        if (panel != UIPanelType::Game && job == Job::Terminal)
            job = Job::None;
    }
    if (panel != UIPanelType::Game) {
        HandlePanel(panel);
        return;
    }
    if (now - panelSince < 0.3)
        return;  // the game panel is fading in

    const bool inHub = hero->CurrencyWorld == WorldType::Hub;
    if (!inHub && wasInHub)
        lastBattle = now;
    wasInHub = inHub;
    if (!inHub && (job == Job::Battle || job == Job::Pay || job == Job::Mine))
        job = Job::None;
    if (sinceThink >= kThinkInterval || job == Job::None) {
        sinceThink = 0.f;
        const bool done = JobDone();
        if (done) {
            double rest = 0.0;
            switch (job) {
                case Job::Pay:
                    rest = 10.0;
                    break;
                case Job::PickUp:
                    rest = 3.0;
                    break;
                case Job::Shelf:
                    rest = 4.0;
                    break;
                case Job::Mine:
                    rest = 1.0;
                    break;
                case Job::Terminal:
                    rest = 30.0;
                    break;
                case Job::Recruit:
                    rest = 3.0;
                    break;
                case Job::Props:
                    rest = 2.0;
                    break;
                default:
                    break;
            }
            if (rest > 0.0 && current.what) {
                std::erase_if(cooldowns, [this](const auto& c) { return c.second <= now; });
                cooldowns.emplace_back(current.what, now + rest);
            }
            job = Job::None;
            current.what = nullptr;
        }
        Goal best;
        if (inHub)
            PlanHub(best);
        else
            PlanBattle(best);
        if (best.job != Job::None) {
            Begin(best);
        } else if (done) {
            walker.Stop();
        }
    }
    if (!inHub && onDecision && now >= nextFightLine)
        FightLine();
    if (job == Job::None) {
        Hold();
        return;
    }
    Drive(dt);
}

void AutoPlayer::DriveFight(float dt, engine::Vec3 right, engine::Vec3 forward) {
    auto* zone = world.FindObjectOfType<BattleZone>();
    Level* level = zone ? zone->Level() : nullptr;
    if (!level) {
        Hold();
        return;
    }
    sinceRelease += dt;
    const engine::Vec3 self = hero->transform().position();
    const Bot* nearest = nullptr;
    float d = 1e9f;
    bool melee = false;
    for (const Bot* bot : level->enemies) {
        if (!Alive(bot))
            continue;
        const float distance = NavWalker::Flat(self, bot->transform().position());
        if (distance < d) {
            d = distance;
            nearest = bot;
            melee = dynamic_cast<const Mutant*>(bot) != nullptr;
        }
    }
    if (!nearest) {
        Hold();
        return;
    }
    engine::Vec3 toEnemy = nearest->transform().position() - self;
    toEnemy.y = 0.f;
    const engine::Vec3 line = d > 1e-3f ? toEnemy / d : engine::Vec3(0.f, 0.f, 1.f);
    const engine::Vec3 across(-line.z, 0.f, line.x);

    // The thumb is off the stick for a moment: the hero throws what it holds.
    if (releaseLeft > 0.f) {
        releaseLeft -= dt;
        Hold();
        return;
    }

    const HeroStats* stats = hero->HeroStats();
    const float health =
        stats && stats->MaxHealth > 0 ? static_cast<float>(stats->Health) / stats->MaxHealth : 1.f;
    // Hurt: out of the enemies' sight until the wounds have closed, then back in.
    if (!retreating && health < kRetreatHealth)
        retreating = true;
    else if (retreating && health >= 1.f)
        retreating = false;

    int usable = 0;
    engine::Vec3 propsAt(0.f);
    int props = 0;
    if (auto* attacker = world.FindObjectOfType<Attacker>()) {
        for (const auto& entry : attacker->DetectedProps()) {
            const Props* prop = entry.Get();
            if (!prop)
                continue;
            usable += prop->CanUse ? 1 : 0;
            propsAt += prop->transform().position();
            ++props;
        }
    }

    const float reach = throwRange * 0.9f;
    if (!retreating && usable > 0 && d <= reach && sinceRelease > 0.45f && joystick->IsPressed()) {
        releaseLeft = kReleaseTime;
        sinceRelease = 0.f;
        Hold();
        return;
    }

    engine::Vec3 move(0.f);
    if (retreating) {
        // Away from the nearest enemy, sliding sideways along the arena's edge.
        move = -line * 1.f + across * (side * 0.6f);
    } else {
        legLeft -= dt;
        if (legLeft <= 0.f) {
            side = -side;
            legLeft = random.Range(0.45f, 0.9f);
            legStart = self;
        }
        // Across the line of fire, drifting into the band where the hero reaches the enemy
        // and a mutant's claws do not reach the hero.
        const float nearEdge = melee ? 3.5f : 3.f;
        float radial = 0.f;
        if (d > reach)
            radial = std::min(1.2f, (d - reach) * 0.5f + 0.6f);
        else if (d < nearEdge)
            radial = -1.f;
        else if (usable == 0 && d < reach - 1.f)
            radial = -0.3f;  // nothing to throw: no need to stand close
        move = across * side + line * radial;
        // Keep the props in reach, or they are dropped.
        if (props > 0) {
            const engine::Vec3 c = propsAt / static_cast<float>(props);
            const float far = NavWalker::Flat(self, c);
            if (far > 7.5f)
                move += (engine::Vec3(c.x, self.y, c.z) - self) / far * 0.8f;
        }
    }
    // The arena's edge: turn the other way before running into it.
    const engine::Vec3 centre = level->transform().position();
    const engine::Vec3 ahead = self + glm::normalize(move + engine::Vec3(1e-4f)) * 1.5f;
    if (std::abs(ahead.x - centre.x) > kArenaHalf || std::abs(ahead.z - centre.z) > kArenaHalf) {
        side = -side;
        move = across * side - line * (retreating ? 0.3f : 0.f);
        if (std::abs(self.x - centre.x) > kArenaHalf || std::abs(self.z - centre.z) > kArenaHalf)
            move += glm::normalize(engine::Vec3(centre.x - self.x, 0.f, centre.z - self.z));
    }
    // A leg that makes no headway (a crate in the way) turns round.
    if (!retreating && legLeft < 0.2f && NavWalker::Flat(self, legStart) < 0.3f)
        legLeft = 0.f;
    input.Stick(joystick, NavWalker::StickFor(move, right, forward));
}

void AutoPlayer::FightLine() {
    nextFightLine = now + 1.0;
    auto* zone = world.FindObjectOfType<BattleZone>();
    Level* level = zone ? zone->Level() : nullptr;
    if (!level || !zone->IsLevelStarted())
        return;
    const engine::Vec3 self = hero->transform().position();
    std::string foes;
    for (const Bot* bot : level->enemies) {
        if (!Alive(bot))
            continue;
        if (!foes.empty())
            foes += ",";
        foes += "[" + std::to_string(bot->HeroStats()->Health) + "," +
                std::to_string(std::lround(NavWalker::Flat(self, bot->transform().position()))) +
                "]";
    }
    int held = 0;
    if (auto* attacker = world.FindObjectOfType<Attacker>()) {
        for (const auto& prop : attacker->DetectedProps())
            held += prop.Get() && prop.Get()->CanUse ? 1 : 0;
    }
    const HeroStats* stats = hero->HeroStats();
    onDecision("\"fight\":" + std::to_string(stats ? stats->Health : 0) + ",\"job\":\"" +
               JobName(job) + "\",\"at\":" + Where(self) + ",\"props\":" + std::to_string(held) +
               ",\"foes\":[" + foes + "]");
}
