/*
 * Gives the bot its picture of the scene as plain values and short lists read from live
 * components. Refresh comes first in a frame: it notices ended or newly built objects, has Bind
 * search the scene again, and settles on a hero and joystick. The queries then walk the cached
 * pointers instead of searching, filtering by what is active. List queries refill a member vector
 * and return a reference to it, so a result lasts until the same query runs again. Checks on a
 * single object take a pointer that a list handed out earlier and cast it back untested.
 */
#include "app/bot/GameView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/SphereCollider.h"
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

// Every component of the kinds the player looks at, inactive ones too, in the scene's order (so
// that a look meets them in the order a search of the scene would).
struct GameView::Handles {
    std::vector<engine::Ref<engine::Object>> all;  // the lot, to notice when one has ended
    // These raw pointers hold until their objects end, so they may be read only once Refresh has
    // been through the list above.
    std::vector<PlayerController*> heroes;
    std::vector<TutorialController*> tutorials;
    std::vector<PaymentZone*> paymentZones;
    std::vector<PickUpObject*> pickUps;
    std::vector<ResourcesGrid*> shelves;
    std::vector<UpgradeTerminal*> terminals;
    std::vector<DNAMiningZone*> mines;
    std::vector<EnterBattleZone*> entries;
    std::vector<BattleZone*> battleZones;
    std::vector<BattleStartTrigger*> starts;
    std::vector<Attacker*> attackers;
    std::vector<HeroUpgradePanel*> stores;
    std::vector<LevelResultPanel*> results;
    std::vector<BattleTriggerPopUp*> popUps;
    std::vector<UpgradeMutantsPanel*> mutantPanels;
    // The hero in use survives a Bind if the new search still finds it. The joystick was obtained
    // from that hero and is dropped with it.
    PlayerController* hero = nullptr;
    engine::Joystick* joystick = nullptr;

    // Replaces the typed list but appends to the common one, so Bind has to empty the common list
    // before the first call.
    template <typename T>
    void Collect(const engine::Scene& world, std::vector<T*>& list) {
        list = world.FindObjectsOfType<T>(true);
        for (T* c : list)
            all.emplace_back(c);
    }
};

namespace {

// Null counts as not shown, which lets callers pass optional parts straight in.
bool Shown(const engine::Component* c) {
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}

// What a search of the scene finds: the first whose object is active.
template <typename T>
T* First(const std::vector<T*>& list) {
    for (T* c : list) {
        // Unlike Shown, this ignores the component's own enabled flag: a disabled component on an
        // active object is still found.
        if (c->gameObject().activeInHierarchy())
            return c;
    }
    return nullptr;
}

// A ring without a collider gets a radius of 1, the same figure the lists below give to objects
// that have no ring.
float Radius(const BarEventTrigger* trigger) {
    return trigger && trigger->sphereTrigger ? trigger->sphereTrigger->radius : 1.f;
}

// Reads the ring's transform without a test, so callers must have passed the ring through Shown
// first.
GameView::Spot Ring(const engine::Object* what, const BarEventTrigger* ring) {
    return {what, ring->transform().position(), Radius(ring)};
}

// Callers may read HeroStats() without a test once this is true.
bool Alive(const Bot* bot) {
    return bot && bot->gameObject().activeInHierarchy() && bot->Team() == TeamType::Enemy &&
           bot->HeroStats() && !bot->HeroStats()->IsDead;
}

// Climbs the parents from t, and t itself counts, so a root is under itself. Running out of
// parents means false.
bool Under(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent()) {
        if (t == root)
            return true;
    }
    return false;
}

// The empty string is static because callers store the address of the result; a temporary would
// leave them with a dangling pointer.
const std::string& TextOf(const engine::Text* text) {
    static const std::string none;
    return text ? text->text : none;
}

::Level* LevelOf(const std::vector<BattleZone*>& zones) {
    // Null can mean two things here: no active battle zone, or a zone that has no level at
    // present.
    BattleZone* zone = First(zones);
    return zone ? zone->Level() : nullptr;
}

}  // namespace

GameView::GameView(engine::Scene& world, PlayerStorage& storage)
    : world(world), storage(storage), handles(std::make_unique<Handles>()) {
    // New objects only raise the flag. The search waits for the next Refresh, so many batches
    // between two frames cost one Bind.
    subscriptions.Add(world.BatchBuilt,
                      [this](const std::vector<engine::Component*>&) { stale = true; });
}

// Defined here because the unique_ptr needs the complete Handles type to delete it.
GameView::~GameView() = default;

// Rebuilds every list from a full search of the scene. That is costly, so Refresh calls it only
// when something has ended or been built.
void GameView::Bind() {
    Handles& h = *handles;
    h.all.clear();
    h.Collect(world, h.heroes);
    h.Collect(world, h.tutorials);
    h.Collect(world, h.paymentZones);
    h.Collect(world, h.pickUps);
    h.Collect(world, h.shelves);
    h.Collect(world, h.terminals);
    h.Collect(world, h.mines);
    h.Collect(world, h.entries);
    h.Collect(world, h.battleZones);
    h.Collect(world, h.starts);
    h.Collect(world, h.attackers);
    h.Collect(world, h.stores);
    h.Collect(world, h.results);
    h.Collect(world, h.popUps);
    h.Collect(world, h.mutantPanels);
    // The old hero pointer is compared, not read, since the object behind it may be gone.
    if (std::find(h.heroes.begin(), h.heroes.end(), h.hero) == h.heroes.end()) {
        h.hero = nullptr;  // it has ended
        h.joystick = nullptr;
    }
    stale = false;
    ++binds;
}

bool GameView::Refresh() {
    Handles& h = *handles;
    // Stops at the first ended object. The test on stale also keeps a later live object from
    // overwriting a true with false.
    for (size_t i = 0; i < h.all.size() && !stale; ++i)
        stale = h.all[i].Ended();
    if (stale)
        Bind();
    // An inactive hero is replaced by the first active one. The joystick is cleared along with it,
    // so that it is fetched again from the new hero.
    if (!h.hero || !h.hero->gameObject().activeInHierarchy()) {
        h.hero = First(h.heroes);
        h.joystick = nullptr;
        if (!h.hero)
            return false;
    }
    if (!h.joystick)
        h.joystick = h.hero->joystick();
    // True promises a hero, a joystick and player data. HeroAt, InHub and the other hero queries
    // read the pointer untested, so nothing should call them after a false.
    return h.joystick && storage.ConcretePlayerData();
}

engine::Vec3 GameView::HeroAt() const {
    return handles->hero->transform().position();
}

bool GameView::InHub() const {
    return handles->hero->CurrencyWorld == WorldType::Hub;
}

engine::Joystick* GameView::Stick() const {
    return handles->joystick;
}

engine::Vec3 GameView::CameraRight() const {
    // Either the controller or its camera may be absent; the world's right axis then stands in, so
    // steering still has a direction.
    if (CineCameraController* cameras = handles->hero->cameraController()) {
        if (engine::Camera* camera = cameras->CurrencyCamera())
            return camera->transform().right();
    }
    return engine::kVecRight;
}

// May return null when the scene has no navigation world.
const engine::NavMesh* GameView::Nav() const {
    const engine::NavWorld* nav = engine::NavWorld::For(world);
    return nav ? &nav->Mesh() : nullptr;
}

int GameView::HeroHealth() const {
    const HeroStats* stats = handles->hero->HeroStats();
    return stats ? stats->Health : 0;
}

float GameView::HealthShare() const {
    const HeroStats* stats = handles->hero->HeroStats();
    // Missing stats or a zero maximum count as full health, which avoids a division by zero and
    // keeps BattlePlanner from retreating. With 44 of 100 the share is 0.44, just under its
    // kRetreatHealth of 0.45.
    return stats && stats->MaxHealth > 0 ? static_cast<float>(stats->Health) / stats->MaxHealth
                                         : 1.f;
}

// BattlePlanner passes in its last known range, so a missing detector leaves that value as it was.
float GameView::ThrowRange(float fallback) const {
    const PlayerController* hero = handles->hero;
    return hero->EnemiesDetector && hero->EnemiesDetector->sphereCollider
               ? hero->EnemiesDetector->sphereCollider->radius
               : fallback;
}

namespace {

// Without player data the hero counts as holding nothing.
int HeldOf(const PlayerStorage& storage, ResourceType type) {
    const PlayerData* data = storage.ConcretePlayerData();
    return data ? data->Inventory.GetResourceCount(type) : 0;
}

}  // namespace

int GameView::Money() const {
    return HeldOf(storage, ResourceType::Money);
}

int GameView::DNA() const {
    return HeldOf(storage, ResourceType::DNA);
}

UIPanelType GameView::Panel() const {
    return UIController::CurrencyPanelType.Get();
}

// Returns the tutorial object even when the tutorial is completed; TutorialTarget is the one that
// checks for that.
const engine::Object* GameView::Tutorial() const {
    return First(handles->tutorials);
}

// The position is meaningful only when this returns true.
bool GameView::TutorialTarget(engine::Vec3& at) const {
    TutorialController* tutorial = First(handles->tutorials);
    return tutorial && !tutorial->IsTutorialCompleted() && tutorial->CurrentTargetPosition(at);
}

const std::vector<GameView::Offer>& GameView::Offers() {
    offers.clear();
    for (PaymentZone* zone : handles->paymentZones) {
        RoomEventZone* label = zone->roomEventZone;
        // The zone and its ring must be enabled as well as active, while the price label need only
        // be active.
        if (!Shown(zone) || !label || !label->gameObject().activeInHierarchy() ||
            !Shown(zone->barEventTrigger))
            continue;
        // A lock that is switched on means the offer cannot be bought yet. This looks at the
        // lock's own switch, not at its parents.
        if (label->levelLockContainer && label->levelLockContainer->gameObject().activeSelf())
            continue;
        const int owed = label->ShownPrice();
        // A label showing zero or less has nothing left to pay.
        if (owed <= 0)
            continue;
        // The amount held is in the zone's own currency, so owed and held can be compared
        // directly: 50 owed with 20 held leaves 30 short.
        offers.push_back({Ring(zone, zone->barEventTrigger), owed, HeldOf(storage, zone->priceType),
                          zone->priceType == ResourceType::Money});
    }
    return offers;
}

// The object must be a PaymentZone, as listed by Offers, and still alive. On false the price is
// left untouched.
bool GameView::PriceShown(const engine::Object* what, int& price) const {
    const RoomEventZone* label = static_cast<const PaymentZone*>(what)->roomEventZone;
    if (!label || !label->gameObject().activeInHierarchy())
        return false;
    price = label->ShownPrice();
    return true;
}

bool GameView::PaysInMoney(const engine::Object* what) const {
    return static_cast<const PaymentZone*>(what)->priceType == ResourceType::Money;
}

const std::vector<GameView::Spot>& GameView::PickUps() {
    pickUps.clear();
    for (PickUpObject* pickUp : handles->pickUps) {
        // The trigger must be shown too, since it is what the hero has to touch; the object's own
        // enabled flag is not looked at here.
        if (pickUp->gameObject().activeInHierarchy() && pickUp->canPickUp && pickUp->Trigger &&
            Shown(pickUp->Trigger))
            pickUps.push_back({pickUp, pickUp->transform().position(), 1.f});
    }
    return pickUps;
}

// Looks at the object's own enabled flag but not at its trigger, so it can differ from the list
// above.
bool GameView::PickUpWaiting(const engine::Object* what) const {
    const auto* pickUp = static_cast<const PickUpObject*>(what);
    return pickUp->canPickUp && Shown(pickUp);
}

const std::vector<GameView::Shelf>& GameView::Shelves() {
    shelves.clear();
    for (ResourcesGrid* shelf : handles->shelves) {
        if (!shelf->gameObject().activeInHierarchy())
            continue;
        const int resting = static_cast<int>(shelf->GridPairs().size());
        // Empty shelves are left out, so a listed shelf has at least one thing resting on it.
        if (resting > 0)
            shelves.push_back({{shelf, shelf->transform().position(), 1.f}, resting});
    }
    return shelves;
}

// The same count as in Shelves for one known shelf, read afresh, so a caller can watch it fall to
// zero.
int GameView::Resting(const engine::Object* what) const {
    return static_cast<int>(static_cast<const ResourcesGrid*>(what)->GridPairs().size());
}

const std::vector<GameView::Terminal>& GameView::Terminals() {
    terminals.clear();
    for (UpgradeTerminal* terminal : handles->terminals) {
        if (!terminal->gameObject().activeInHierarchy())
            continue;
        // A terminal without an event zone gives a null ring. Shown then fails first, and the test
        // below does not reach BlockUsing through a null pointer.
        BarEventTrigger* ring = terminal->eventZone ? terminal->eventZone->eventTrigger : nullptr;
        if (!Shown(ring) || terminal->eventZone->BlockUsing)
            continue;
        terminals.push_back({Ring(terminal, ring), terminal->panelType});
    }
    return terminals;
}

const std::vector<GameView::Spot>& GameView::Mines() {
    mines.clear();
    for (DNAMiningZone* zone : handles->mines) {
        // A mine that is not busy is passed over even when its ring is shown.
        if (!zone->IsBusy || !Shown(zone) || !Shown(zone->barEventTrigger))
            continue;
        mines.push_back(Ring(zone, zone->barEventTrigger));
    }
    return mines;
}

// Reads the ring's place afresh for a mine listed earlier. On false the position is left as it
// was.
bool GameView::MineRing(const engine::Object* what, engine::Vec3& at) const {
    const auto* zone = static_cast<const DNAMiningZone*>(what);
    if (!zone->IsBusy || !Shown(zone->barEventTrigger))
        return false;
    at = zone->barEventTrigger->transform().position();
    return true;
}

bool GameView::BattleEntry(Spot& out) const {
    EnterBattleZone* entry = First(handles->entries);
    if (!entry)
        return false;
    BarEventTrigger* ring = entry->eventZone ? entry->eventZone->eventTrigger : nullptr;
    // The order matters as in Terminals: a shown ring proves that eventZone is not null.
    if (!Shown(ring) || entry->eventZone->BlockUsing)
        return false;
    out = Ring(entry, ring);
    return true;
}

GameView::Arena GameView::Battle() const {
    Arena arena;
    // There are three outcomes: no zone, a zone without a level, and a zone with one. The centre
    // and the finished flag are filled in only for the last, so callers test level before using
    // them.
    BattleZone* zone = First(handles->battleZones);
    if (!zone)
        return arena;
    arena.zone = true;
    arena.started = zone->IsLevelStarted();
    if (::Level* level = zone->Level()) {
        arena.level = level;
        arena.finished = level->IsFinished();
        arena.centre = level->transform().position();
    }
    return arena;
}

const std::vector<GameView::Spot>& GameView::StartPoints() {
    starts.clear();
    ::Level* level = LevelOf(handles->battleZones);
    if (!level)
        return starts;
    for (BattleStartTrigger* start : handles->starts) {
        // The cached list covers the whole scene, so starts outside the current level are sifted
        // out by climbing their parents.
        if (start->gameObject().activeInHierarchy() &&
            Under(&start->transform(), &level->transform()))
            starts.push_back({start, start->transform().position(), 1.f});
    }
    return starts;
}

const std::vector<GameView::Foe>& GameView::Foes() {
    foes.clear();
    if (::Level* level = LevelOf(handles->battleZones)) {
        for (const Bot* bot : level->enemies) {
            // The list keeps the level's order, on which the planner's choice between equally near
            // enemies depends. The last field, which the planner reads as melee, is true for
            // mutants.
            if (Alive(bot))
                foes.push_back({bot, bot->transform().position(), bot->HeroStats()->Health,
                                dynamic_cast<const Mutant*>(bot) != nullptr});
        }
    }
    return foes;
}

const std::vector<GameView::Spot>& GameView::Recruits() {
    recruits.clear();
    if (::Level* level = LevelOf(handles->battleZones)) {
        for (Bot* bot : level->enemies) {
            // The cast gives null for other kinds of bot and for empty entries, so the test below
            // covers both. Alive is not asked, because a beaten mutant is just what is wanted.
            auto* mutant = dynamic_cast<Mutant*>(bot);
            if (mutant && mutant->recruitingEventZone && Shown(mutant->recruitingEventZone) &&
                Shown(mutant->recruitingEventZone->eventTrigger))
                recruits.push_back(Ring(mutant, mutant->recruitingEventZone->eventTrigger));
        }
    }
    return recruits;
}

// The object must be a mutant listed by Recruits and still alive, as the casts check nothing.
bool GameView::RecruitOpen(const engine::Object* what) const {
    const auto* mutant = static_cast<const Mutant*>(static_cast<const engine::Component*>(what));
    return mutant->recruitingEventZone && Shown(mutant->recruitingEventZone);
}

GameView::Hand GameView::InHand() const {
    Hand hand;
    if (Attacker* attacker = First(handles->attackers)) {
        for (const auto& entry : attacker->DetectedProps()) {
            const Props* prop = entry.Get();
            if (!prop)
                continue;
            // Props that cannot be used yet still count here and in the sum, which the planner
            // divides by this count to find their middle: props at x = 2 and x = 4 sum to 6 and
            // centre on 3.
            ++hand.props;
            hand.usable += prop->CanUse ? 1 : 0;
            hand.sum += prop->transform().position();
        }
    }
    return hand;
}

const std::vector<GameView::Spot>& GameView::LevelProps() {
    props.clear();
    if (::Level* level = LevelOf(handles->battleZones)) {
        for (Props* prop : level->levelProps) {
            // A prop that cannot be used at the moment is left out, so the hero is not sent to
            // fetch it.
            if (prop && prop->CanUse && Shown(prop))
                props.push_back({prop, prop->transform().position(), 1.f});
        }
    }
    return props;
}

// Returns a member that the next call overwrites. The rows point at the live price and title
// strings, so they hold only while those row objects exist.
const GameView::StorePanel* GameView::Store() {
    HeroUpgradePanel* panel = First(handles->stores);
    if (!panel)
        return nullptr;
    store.close = panel->buttonClose;
    store.rows.clear();
    if (panel->upgradeViewPanel) {
        for (UpgradeItem* row : panel->upgradeViewPanel->upgradeItems) {
            if (!row || !row->IsBusy() || !row->priceText)
                continue;
            // A row that cannot be bought is listed all the same with open set to false, so its
            // price can still be read. A missing button also gives false.
            const bool open =
                row->buttonBuy && row->buttonBuy->IsInteractable() && Shown(row->buttonBuy);
            store.rows.push_back(
                {&row->priceText->text, &TextOf(row->titleText), row->buttonBuy, open});
        }
    }
    return &store;
}

bool GameView::Result(ResultPanel& out) const {
    LevelResultPanel* panel = First(handles->results);
    if (!panel)
        return false;
    // The title pointer is null when the panel has no title text, so the caller must test it,
    // unlike the titles in Store.
    out = {panel->buttonGet, panel->resultTitleText ? &panel->resultTitleText->text : nullptr};
    return true;
}

bool GameView::BattlePopUp(PopUp& out) const {
    BattleTriggerPopUp* popUp = First(handles->popUps);
    if (!popUp)
        return false;
    out = {popUp->buttonAccept, popUp->buttonClose};
    return true;
}

bool GameView::Mutants(MutantsPanel& out) const {
    UpgradeMutantsPanel* panel = First(handles->mutantPanels);
    if (!panel)
        return false;
    SlotCard* card = panel->slotCard;
    out.interact = card ? card->buttonInteract : nullptr;
    // Without a card or a button this is false, while the text below still points at a valid empty
    // string.
    out.interactable = out.interact && out.interact->IsInteractable();
    out.text = &TextOf(card ? card->buttonInteractText : nullptr);
    // Set when the tutorial stands at either of the two steps this panel serves, buying a slot or
    // upgrading.
    out.asked = UpgradeMutantsPanel::BuySlotStep(panel->tutorialController) ||
                UpgradeMutantsPanel::UpgradeStep(panel->tutorialController);
    out.slots = static_cast<int>(panel->slotPresets.size());
    out.next = panel->buttonNextSlot;
    out.close = panel->buttonClose;
    return true;
}
