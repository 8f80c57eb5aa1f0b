#include "app/bot/AutoPlayer.h"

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

AutoPlayer::AutoPlayer(engine::Scene& world, PlayerStorage& storage, uint32_t seed)
    : world(world), storage(storage), random(seed ^ 0x5eedb07u), walker(seed ^ 0xa11ce5u) {}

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
        case Job::Approach:
            return "approach";
        case Job::Throw:
            return "throw";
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
    if (!button || !button->Click())
        return false;
    ++presses;
    ++panelTaps;
    sinceTap = 0.f;
    return true;
}

void AutoPlayer::Hold() {
    if (joystick && (joystick->IsPressed() || joystick->Direction() != engine::Vec2(0.f)))
        joystick->Release();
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
                    const bool open =
                        row->buttonBuy && row->buttonBuy->IsInteractable() && Shown(row->buttonBuy);
                    if (open && price < buyPrice && HeldMoney() - price >= moneyReserve) {
                        buy = row;
                        buyPrice = price;
                    }
                }
            }
            cheapestUpgrade = cheapest;
            if (!(buy && panelTaps < 6 && Tap(buy->buttonBuy)))
                Tap(store->buttonClose);
            return;
        }
        case UIPanelType::LevelResult:
            if (auto* result = world.FindObjectOfType<LevelResultPanel>())
                Tap(result->buttonGet);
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
            const bool worth =
                cheapestUpgrade < 0 ? money > 0 : money >= cheapestUpgrade + moneyReserve;
            if (worth && now - lastStore > 45.0)
                Consider(best, Job::Terminal, at, RingReach(ring), 52.f, terminal, "store");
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
    for (Bot* bot : level->enemies) {
        auto* mutant = dynamic_cast<Mutant*>(bot);
        if (mutant && mutant->recruitingEventZone && Shown(mutant->recruitingEventZone) &&
            Shown(mutant->recruitingEventZone->eventTrigger)) {
            Consider(best, Job::Recruit,
                     mutant->recruitingEventZone->eventTrigger->transform().position(),
                     RingReach(mutant->recruitingEventZone->eventTrigger), 90.f, mutant, "recruit");
        }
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
    if (!nearest)
        return;
    float range = 6.f;
    if (hero->EnemiesDetector && hero->EnemiesDetector->sphereCollider)
        range = hero->EnemiesDetector->sphereCollider->radius;

    // Props near the hero are gathered by themselves; thrown ones grow back where they were.
    int held = 0;
    if (auto* attacker = world.FindObjectOfType<Attacker>()) {
        for (const auto& prop : attacker->DetectedProps()) {
            if (prop.Get())
                ++held;
        }
    }
    // Gather the props lying near before going in; with none in hand, fetch the nearest.
    auto* attacker = world.FindObjectOfType<Attacker>();
    for (Props* prop : level->levelProps) {
        if (!prop || !prop->CanUse || !Shown(prop))
            continue;
        bool inHand = false;
        if (attacker) {
            for (const auto& p : attacker->DetectedProps())
                inHand = inHand || p.Get() == prop;
        }
        if (inHand)
            continue;
        const float d = NavWalker::Flat(self, prop->transform().position());
        if (held == 0 || (d < 9.f && nearDistance > range))
            Consider(best, Job::Props, prop->transform().position(), 5.f, 75.f, prop, "props");
    }
    if (best.job != Job::None)
        return;
    if (nearDistance > range * 0.95f) {
        Consider(best, Job::Approach, nearest->transform().position(), range * 0.85f, 70.f, nearest,
                 "approach");
    } else {
        Consider(best, Job::Throw, self, 100.f, 80.f, level, "throw");
    }
    throwRange = range;
    throwTarget = nearest->transform().position();
}

void AutoPlayer::Begin(const Goal& goal) {
    const bool same = goal.what == current.what && goal.job == current.job;
    const Job previous = job;
    current = goal;
    job = goal.job;
    if (same && job != Job::Approach)
        return;
    if (same) {
        walker.SetGoal(goal.at);
        return;
    }
    jobStart = now;
    standing = false;
    standStart = -1;
    lastShownPrice = -1;
    lastPriceChange = now;
    ++decisions;
    if (job == Job::Throw) {
        walker.Stop();
        // A thumb that is already off the stick touches it once, so that letting go throws.
        if (joystick && !joystick->IsPressed() && previous != Job::Approach)
            joystick->SetInput(engine::Vec2(0.01f, 0.f));
    } else {
        walker.SetGoal(goal.at);
    }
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
        case Job::Approach:
            return !walker.Walking();
        case Job::Throw:
            // Standing throws again every volley while an enemy stays in range.
            return NavWalker::Flat(hero->transform().position(), throwTarget) > throwRange ||
                   elapsed > 8.0;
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
    if (job == Job::Throw) {
        if (!standing) {
            standing = true;
            standStart = now;
        }
        // With props in hand the thumb stays off the stick, and the hero throws; while they
        // grow back it steps from side to side across the line of fire.
        int inHand = 0;
        bool attacking = false;
        if (auto* attacker = world.FindObjectOfType<Attacker>()) {
            attacking = attacker->IsAttacking();
            for (const auto& prop : attacker->DetectedProps()) {
                if (prop.Get() && prop.Get()->CanUse)
                    ++inHand;
            }
        }
        if (inHand > 0 || attacking) {
            Hold();
            return;
        }
        const double leg = std::fmod(now - standStart, 1.6);
        const float side = leg < 0.8 ? 1.f : -1.f;
        const engine::Vec3 d = throwTarget - self;
        joystick->SetInput(
            NavWalker::StickFor(engine::Vec3(-d.z * side, 0.f, d.x * side), right, forward));
        return;
    }
    const engine::NavWorld* nav = engine::NavWorld::For(world);
    const engine::Vec2 stick = walker.Walking() ? walker.Steer(nav ? &nav->Mesh() : nullptr, self,
                                                               right, forward, current.reach, dt)
                                                : engine::Vec2(0.f);
    if (glm::dot(stick, stick) > 0.f) {
        standing = false;
        joystick->SetInput(stick);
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
    if (job == Job::None) {
        Hold();
        return;
    }
    Drive(dt);
}
