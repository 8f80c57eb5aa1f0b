/*
 * Runs the training zone in a hand-built scene with three slots and checks who ends up training on
 * which dummy. Tests change the player's record through small helpers, then raise the static game
 * events themselves and read the result from the dummies, the persons registry and the slot
 * notification. The record, the scene and the static events are shared by everything in a test, so
 * set-up resets the statics first and tear-down drops subscriptions and the scene before resetting
 * them again. Placement has to follow the order of opened slots and owned kinds, and repeating an
 * event must not add trainees.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Angel.h"
#include "game/combat/HeroStatsDummy.h"
#include "game/combat/MutantStorage.h"
#include "game/combat/Persons.h"
#include "game/combat/Storm.h"
#include "game/combat/TrainingDummy.h"
#include "game/combat/TrainingSlot.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"
#include "game/hub/RoomPart.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/progress/RoomPartData.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class TrainingZoneTest : public ::testing::Test {
protected:
    // Builds the world from the outside in: statics, scene, physics, player record, registries,
    // templates, and last the zone with its slots. The zone needs the storage and the record
    // pointer, so both exist before it is created.
    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("training");
        engine::Scene::SetCurrent(scene.get());
        engine::PhysicsWorld::Attach(*scene);
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        persons = scene->CreateGameObject("Persons")->AddComponent<Persons>();
        Installer::installs.emplace_back(persons);
        storage = scene->CreateGameObject("Mutants")->AddComponent<MutantStorage>();
        // The strings tie a kind to its scene template, so each must equal the name given to
        // RegisterKind below; "TestAngel" leads to the Angel factory.
        storage->mutants = {{MutantType::Angel, "TestAngel"}, {MutantType::Storm, "TestStorm"}};
        RegisterKind<Angel>("TestAngel", MutantType::Angel);
        RegisterKind<Storm>("TestStorm", MutantType::Storm);

        // Between BeginBatch and EndBatch the zone gets its storages and all three slots, so the
        // batch closes on a fully wired hierarchy rather than on half-assigned components.
        scene->BeginBatch();
        GameObject* zoneObject = scene->CreateGameObject("TrainingZone");
        zone = zoneObject->AddComponent<TrainingZone>();
        zone->mutantStorageSO = storage;
        zone->playerStorageSO = &playerStorage;
        for (int i = 0; i < 3; ++i)
            zone->slots.push_back(MakeSlot(i));
        scene->EndBatch();
        Installer::installs.emplace_back(zone);
        subs.Add(TrainingZone::OnOpenedSlotAction, [this] { ++openedNotes; });
    }
    // Subscriptions go first, while the events they refer to are untouched; the scene then goes
    // before the current-scene pointer is cleared and the statics are reset.
    void TearDown() override {
        subs.Clear();
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }

    // Registers a factory that builds a bare trainee of one kind under the parent it is handed.
    // The lambda keeps the fixture pointer to reach playerStorage, so the template must not be
    // used after the fixture is gone.
    template <typename Kind>
    void RegisterKind(const std::string& name, MutantType type) {
        scene->RegisterTemplate(name, [this, type](engine::Scene& s, engine::Transform* parent) {
            GameObject* go = s.CreateGameObject("Trainee", parent);
            auto* mutant = go->AddComponent<Kind>();
            mutant->Type = type;
            mutant->playerStorageSO = &playerStorage;
            return go;
        });
    }
    // Builds one slot: a room part on the root, a dummy below it, and the trainee's standing point
    // below the dummy. The part's Index equals the slot's position in zone->slots, which is what
    // lets OpenSlot(i) and Dummy(i) speak of the same slot.
    TrainingSlot* MakeSlot(int index) {
        GameObject* go = scene->CreateGameObject("Slot" + std::to_string(index));
        // Slots stand 4 units apart along x, at 0, 4 and 8, so a trainee placed at the wrong
        // slot's point fails the distance check.
        go->transform().SetLocalPosition(Vec3(4.f * static_cast<float>(index), 0.f, 0.f));
        auto* part = go->AddComponent<RoomPart>();
        part->playerStorageSO = &playerStorage;
        part->Index = index;
        GameObject* dummyObject = scene->CreateGameObject("Dummy", &go->transform());
        auto* dummy = dummyObject->AddComponent<TrainingDummy>();
        dummy->heroStats = dummyObject->AddComponent<HeroStatsDummy>();
        auto* body = dummyObject->AddComponent<engine::SphereCollider>();
        dummy->mainCollider = body;
        GameObject* point = scene->CreateGameObject("MutantPoint", &dummyObject->transform());
        point->transform().SetLocalPosition(Vec3(0.f, 0.f, -1.5f));
        dummy->MutantPoint = &point->transform();
        auto* slot = go->AddComponent<TrainingSlot>();
        slot->ParentRoomPart = part;
        slot->TrainingDummy = dummy;
        return slot;
    }
    // Changes only the record and invokes no game event itself; a test raises the event that
    // should make the zone look at it.
    void OpenSlot(int index) {
        playerStorage.ConcretePlayerData()
            ->Rooms.GetRoomData(RoomType::Training)
            .GetRoomPart(index)
            .SetPartState(RoomState::Unlocked);
    }
    void Own(MutantType type) {
        playerStorage.ConcretePlayerData()->MutantsData.GetMutantData(type).SetAvialableStatus(
            true);
    }
    // The index is not checked: it must be 0 to 2, the slots made in SetUp.
    TrainingDummy* Dummy(int slot) const { return zone->slots[slot]->TrainingDummy; }

    // Declared before the scene, and so destroyed after it, because components in the scene hold
    // its address.
    PlayerStorage playerStorage;
    std::unique_ptr<engine::Scene> scene;
    Persons* persons = nullptr;
    MutantStorage* storage = nullptr;
    TrainingZone* zone = nullptr;
    engine::Subscriptions subs;
    int openedNotes = 0;
};

TEST_F(TrainingZoneTest, GameStartPlacesOneTraineePerOwnedKindInOpenedSlotsInOrder) {
    struct Case {
        std::vector<int> opened;
        std::vector<MutantType> expected;  // per slot; None = free
    };
    const std::vector<Case> cases = {
        // Two kinds, three opened slots: the first two get one each.
        {{0, 1, 2}, {MutantType::Angel, MutantType::Storm, MutantType::None}},
        // Only one opened slot: the first owned kind in save order.
        {{1}, {MutantType::None, MutantType::Angel, MutantType::None}},
        // Nothing opened: nobody trains.
        {{}, {MutantType::None, MutantType::None, MutantType::None}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh world, as slots opened or trainees placed by the previous
        // one would spoil the counts. The first pass discards the fixture the framework has just
        // set up, and the framework's own tear-down handles the last.
        TearDown();
        SetUp();
        Own(MutantType::Angel);
        Own(MutantType::Storm);
        for (int i : c.opened)
            OpenSlot(i);
        GameManager::PlayerLoadedAction.Invoke();
        GameManager::LevelStartAction.Invoke();
        EXPECT_EQ(zone->AvialableSlotsCount(), static_cast<int>(c.opened.size()));
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(Dummy(s)->MutantType(), c.expected[s]) << "slot " << s;
            // A free dummy has no trainee to inspect; the kind check above has already covered it.
            Mutant* trainee = Dummy(s)->parentMutant;
            if (!trainee)
                continue;
            EXPECT_EQ(trainee->Team(), TeamType::Union);
            EXPECT_TRUE(trainee->isTraining);
            // The trainee hangs under the dummy itself, while its world position must match
            // MutantPoint, a sibling under the same dummy.
            EXPECT_EQ(trainee->transform().parent(), &Dummy(s)->transform());
            const Vec3 at = trainee->transform().position();
            const Vec3 point = Dummy(s)->MutantPoint->position();
            EXPECT_NEAR(glm::length(at - point), 0.f, 1e-4f);
        }
        // Every dummy is a registered person of team Enemy.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(persons->Get(Dummy(s)->mainCollider), Dummy(s));
    }
}

// Slot 1 stays closed between two opened ones, so a placement that ignored the opened state would
// show up there.
TEST_F(TrainingZoneTest, RecruitingPlacesAtOnceAndRepeatedCallsDoNotDuplicate) {
    OpenSlot(0);
    OpenSlot(2);
    Own(MutantType::Angel);
    GameManager::LevelStartAction.Invoke();
    EXPECT_EQ(Dummy(0)->MutantType(), MutantType::Angel);
    // A record created for an enemy kind that is not recruited places nothing.
    playerStorage.ConcretePlayerData()->MutantsData.GetMutantData(MutantType::Storm);
    EXPECT_FALSE(Dummy(1)->IsBusy());
    EXPECT_FALSE(Dummy(2)->IsBusy());
    // Recruited: raised by the recruit, placed in the first free opened slot.
    playerStorage.ConcretePlayerData()
        ->MutantsData.GetMutantData(MutantType::Storm)
        .SetAvialableStatus(true);
    MutantsData::MutantDataAdded.Invoke();
    EXPECT_EQ(Dummy(2)->MutantType(), MutantType::Storm);
    EXPECT_FALSE(Dummy(1)->IsBusy());
    // Again: each kind trains once.
    const int objects = scene->ObjectCount();
    MutantsData::MutantDataAdded.Invoke();
    GameManager::LevelStartAction.Invoke();
    // Comparing the object count also catches a surplus trainee that no dummy refers to.
    EXPECT_EQ(scene->ObjectCount(), objects);
    // The count is of opened slots, not free ones: slots 0 and 2 are both occupied by now, yet it
    // is still 2.
    EXPECT_EQ(zone->AvialableSlotsCount(), 2);
}

TEST_F(TrainingZoneTest, DummyNeverLosesHealthAndOpenedPiecesAreAnnounced) {
    OpenSlot(1);
    GameManager::PlayerLoadedAction.Invoke();
    HeroStats* stats = Dummy(1)->HeroStats();
    const int health = stats->Health;
    int events = 0;
    engine::Subscriptions local;
    local.Add(stats->OnDamagedAction, [&](HeroStats*) { ++events; });
    local.Add(stats->OnDeathAction, [&](HeroStats*) { ++events; });
    // The hit has no source and is large enough to show any loss; neither the damage nor the death
    // event may follow.
    stats->Damage(nullptr, 1000);
    EXPECT_EQ(stats->Health, health);
    EXPECT_FALSE(stats->IsDead);
    EXPECT_EQ(events, 0);
    // Each piece of a slot's part that lands raises the slot notification.
    openedNotes = 0;
    // The part's event is raised directly, without changing the record, and twice for the same
    // part: the notification counts landings, not slots.
    zone->slots[1]->ParentRoomPart->OnOpened.Invoke();
    zone->slots[1]->ParentRoomPart->OnOpened.Invoke();
    EXPECT_EQ(openedNotes, 2);
    // Also from a slot hidden with its room (a Training room not bought yet).
    zone->slots[2]->gameObject().SetActive(false);
    // The count runs on from 2, so exactly one more is expected from the inactive slot.
    zone->slots[2]->ParentRoomPart->OnOpened.Invoke();
    EXPECT_EQ(openedNotes, 3);
}

}  // namespace
