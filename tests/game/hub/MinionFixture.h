/*
 * Builds, in code, hub rooms where minions can be hired, mine and fill a shelf, on a navigation
 * mesh the tests lay out themselves. SetUp prepares the world, the minion template and the hero; a
 * test then calls BuildMesh for the floor and MakeRoom for each room, and LoadPlayer last, so that
 * the rooms and their managers read a record that is already filled in. After that StepUntil
 * drives the scene while Waiting, Working, Carried and Resting read its state. The rooms of one
 * test share the player record, the minion storage and the body pool.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/hero/HeroToolSet.h"
#include "game/hero/HeroTools.h"
#include "game/hub/DNAMining.h"
#include "game/hub/MiningPoint.h"
#include "game/hub/Minion.h"
#include "game/hub/MinionInteractionZone.h"
#include "game/hub/MinionStorage.h"
#include "game/hub/MinionWaitState.h"
#include "game/hub/MinionWorkState.h"
#include "game/hub/Room.h"
#include "game/hub/RoomEventZone.h"
#include "game/hub/RoomMinions.h"
#include "game/hub/RoomPart.h"
#include "game/progress/MinionData.h"
#include "game/progress/RoomData.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/ResourcesGrid.h"
#include "tests/game/resources/ResourcesFixture.h"

namespace minion_test {

using engine::GameObject;
using engine::Vec3;

// One mining room of the fixture: its record's room, mining points, waiting area, shelf,
// minion manager and hire zone.
struct TestRoom {
    // The pointers are plain views of objects created in the scene; they must not be deleted here
    // or used once the scene is gone.
    Room* room = nullptr;
    DNAMining* mining = nullptr;
    std::vector<MiningPoint*> points;
    CustomGrid* waitArea = nullptr;
    CustomGrid* slots = nullptr;
    ResourcesGrid* shelf = nullptr;
    RoomMinions* minions = nullptr;
    MinionInteractionZone* zone = nullptr;
    RoomEventZone* label = nullptr;
};

// The resources fixture (hero, catalogue, token and body pools, fixed 1/60 s steps) with a
// navigation mesh over a 30 x 30 floor and mining rooms built in code. The hero stands far off
// in a corner, so only the tests empty the shelves (PickUp, as the hero's touch does).
class MinionTest : public resources_test::ResourcesTest {
protected:
    // The base SetUp has to run first: the scene and the hero used below come from it.
    void SetUp() override {
        ResourcesTest::SetUp();
        nav = engine::NavWorld::Attach(*scene);
        // This is the name the template is registered under in the next statement; the two must
        // stay equal for the storage to name a template that exists.
        storage.MinionTemplate = "TestMinion";
        scene->RegisterTemplate("TestMinion", [](engine::Scene& s, engine::Transform* parent) {
            GameObject* go = s.CreateGameObject("Minion", parent);
            // At 3 units a second the agent covers 0.05 units in a step of 1/60 s, which helps
            // when choosing the time limits given to StepUntil.
            auto* agent = go->AddComponent<engine::NavAgent>();
            agent->speed = 3.f;
            agent->radius = 0.35f;
            auto* tools = go->AddComponent<HeroTools>();
            GameObject* book = s.CreateGameObject("Xbook", &go->transform());
            // The book starts hidden, so a test that later finds it active knows that something
            // switched it on.
            book->SetActive(false);
            auto* set = book->AddComponent<HeroToolSet>();
            set->HeroToolType = ToolType::Xbook;
            tools->toolSets.push_back(set);
            auto* minion = go->AddComponent<Minion>();
            minion->agent = agent;
            minion->Tools = tools;
            return go;
        });
        PlaceHero(Vec3(-14.f, 0.f, -14.f));
    }

    // Builds the mesh over the floor, with the given obstacle boxes.
    void BuildMesh(const std::vector<engine::NavBuildSource>& obstacles = {}) {
        // The obstacles are copied because the parameter is const and the floor has to join the
        // same list.
        std::vector<engine::NavBuildSource> sources = obstacles;
        // The third value holds half sizes: 15 each way gives the 30 x 30 floor, and a half height
        // of 0.5 around y = -0.5 puts its top at exactly y = 0, where the rooms stand.
        sources.push_back(
            {Vec3(0.f, -0.5f, 0.f), engine::QuatIdentity(), Vec3(15.f, 0.5f, 15.f), true});
        // A failed ASSERT only leaves this helper, not the test that called it, so the test body
        // still runs on after a failed build.
        ASSERT_TRUE(nav->Build(sources));
    }

    // A room of `type`, unlocked in the record, with mining points at `pointsAt`, a waiting
    // area of `places` places, a shelf of `slotCount` slots and `hired` minions in the record.
    TestRoom MakeRoom(RoomType type, Vec3 origin, std::vector<Vec3> pointsAt, int places,
                      int slotCount, int hired) {
        // The record is filled before the objects exist, and nothing here loads it; the room state
        // and the hired count take effect when LoadPlayer is called.
        PlayerData& data = *playerStorage.ConcretePlayerData();
        data.Rooms.GetRoomData(type).RoomState = RoomState::Unlocked;
        data.MinionsData.GetMinionData(type).MinionCount = hired;

        TestRoom r;
        // The batch stays open until each component below has its references, since the room, the
        // grids and the zones point at one another. New parts of the room should be wired before
        // EndBatch as well.
        scene->BeginBatch();
        GameObject* root = scene->CreateGameObject("Room" + std::to_string(static_cast<int>(type)));
        root->transform().SetPosition(origin);
        r.room = root->AddComponent<Room>();
        r.room->playerStorageSO = &playerStorage;
        r.room->Type = type;

        GameObject* miningObject = scene->CreateGameObject("Mining", &root->transform());
        r.mining = miningObject->AddComponent<DNAMining>();
        for (size_t i = 0; i < pointsAt.size(); ++i) {
            GameObject* p =
                scene->CreateGameObject("Point" + std::to_string(i), &miningObject->transform());
            // The points are given relative to the room but set as world positions, so the origin
            // is added by hand: with the room at x = 10, a point at x = 2 stands at x = 12.
            p->transform().SetPosition(origin + pointsAt[i]);
            r.points.push_back(p->AddComponent<MiningPoint>());
            r.mining->miningPoints.push_back(r.points.back());
        }

        GameObject* wait = scene->CreateGameObject("WaitingArea", &root->transform());
        r.waitArea = wait->AddComponent<CustomGrid>();
        for (int i = 0; i < places; ++i) {
            GameObject* place =
                scene->CreateGameObject("Place" + std::to_string(i), &wait->transform());
            // The places form a row 1.5 units apart along x, starting 4 units left of the room's
            // origin: place 0 is at x = -4, place 2 at -4 + 3 = -1.
            place->transform().SetPosition(origin + Vec3(-4.f + 1.5f * i, 0.f, -6.f));
            // Each place gets a quarter turn, so a minion that takes over the place's facing can
            // be told from one that kept the default rotation.
            place->transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
            r.waitArea->gridPoints.push_back(GridPoint{});
            r.waitArea->gridPoints.back().PointTransform = &place->transform();
        }

        GameObject* shelfObject = scene->CreateGameObject("Shelf", &root->transform());
        shelfObject->transform().SetPosition(origin + Vec3(4.f, 0.f, -3.f));
        r.slots = shelfObject->AddComponent<CustomGrid>();
        for (int i = 0; i < slotCount; ++i) {
            GameObject* slot =
                scene->CreateGameObject("Slot" + std::to_string(i), &shelfObject->transform());
            // These are local positions, unlike those of the waiting places: the shelf has already
            // been moved, and its slots follow it. Slot 3 lies 0.9 units along x from the shelf
            // and 0.1 above it.
            slot->transform().SetLocalPosition(Vec3(0.3f * i, 0.1f, 0.f));
            r.slots->gridPoints.push_back(GridPoint{});
            r.slots->gridPoints.back().PointTransform = &slot->transform();
        }
        r.shelf = shelfObject->AddComponent<ResourcesGrid>();
        r.shelf->customGrid = r.slots;

        GameObject* spawn = scene->CreateGameObject("Spawn", &root->transform());
        // Minions appear between the room's origin and the waiting row, 2 units short of the row
        // at z = -6.
        spawn->transform().SetPosition(origin + Vec3(0.f, 0.f, -4.f));
        r.minions = root->AddComponent<RoomMinions>();
        r.minions->playerStorageSO = &playerStorage;
        r.minions->minionStorageSO = &storage;
        r.minions->parentRoom = r.room;
        r.minions->Mining = r.mining;
        r.minions->minionSpawnPoint = &spawn->transform();
        r.minions->waitZoneGrid = r.waitArea;
        r.minions->ResourcesGrid = r.shelf;

        GameObject* zoneObject = scene->CreateGameObject("HireZone", &root->transform());
        r.zone = zoneObject->AddComponent<MinionInteractionZone>();
        GameObject* labelObject = scene->CreateGameObject("Label", &zoneObject->transform());
        r.label = labelObject->AddComponent<RoomEventZone>();
        r.label->priceText = scene->CreateGameObject("Price", &labelObject->transform())
                                 ->AddComponent<engine::Text>();
        // The label counts from the number it shows, so the text must hold a number before the
        // first price is set.
        r.label->priceText->text = "0";
        r.label->titleText = scene->CreateGameObject("Title", &labelObject->transform())
                                 ->AddComponent<engine::Text>();
        r.zone->playerStorageSO = &playerStorage;
        // The price runs evenly from 150 at 0 to 400 at 1; halfway it is 150 + 0.5 * 250 = 275.
        r.zone->priceCurve = engine::Curve::Linear({{0.f, 150.f}, {1.f, 400.f}});
        r.zone->roomMinions = r.minions;
        r.zone->parentRoom = r.room;
        r.zone->roomEventZone = r.label;
        scene->EndBatch();
        // Construct follows EndBatch, so both objects receive their services only after the whole
        // room is wired. The shelf shares the fixture's body pool with the shelves of the other
        // rooms.
        r.shelf->Construct(controller, bodyPool);
        r.zone->Construct(nullptr, controller);
        return r;
    }

    // The record has been read: rooms and minion managers load.
    void LoadPlayer() { GameManager::PlayerLoadedAction.Invoke(); }

    // Compares the identity of the current state with the minion's own state object. A minion
    // without a state machine yet counts as neither waiting nor working, so both helpers can be
    // polled from the first frame.
    static bool Waiting(const Minion* m) {
        return m->stateMachine && m->stateMachine->CurrentState == m->WaitState.get();
    }
    static bool Working(const Minion* m) {
        return m->stateMachine && m->stateMachine->CurrentState == m->WorkState.get();
    }
    // Counts DNA only; another resource in the inventory would not show here.
    static int Carried(const Minion* m) { return m->Inventory.GetResourceCount(ResourceType::DNA); }
    // Counts the grid's pairs, not its slots, so the result can be compared with the slot count
    // given to MakeRoom.
    int Resting(const ResourcesGrid* shelf) const {
        return static_cast<int>(shelf->GridPairs().size());
    }
    // Steps until `done` holds or `seconds` of game time have passed; whether it held.
    template <typename F>
    bool StepUntil(F done, float seconds) {
        // The cast drops a part frame: 0.5 s gives 30 steps, while 0.11 s is 6.6 frames and gives
        // 6.
        int frames = static_cast<int>(seconds * 60.f);
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            Step();
        }
        // The condition is tested before each step and once more here, so a change made by the
        // last step still counts. With zero seconds it is tested once and nothing is stepped.
        return done();
    }

    // The rooms keep this object's address, so it has to live as long as they may use it.
    MinionStorage storage;
    engine::NavWorld* nav = nullptr;
};

}  // namespace minion_test
