/*
 * Checks the special kinds of tutorial step: which game event completes each, when it listens, and
 * when its marker in the world is visible. Steps are wired to bare zones and rooms, and the tests
 * raise those objects' events by hand. Markers are refreshed by the event that announces a change
 * of step. No arrow exists here to raise it, so the tests do so before reading visibility.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/hub/BarEventZone.h"
#include "game/hub/DNAMiningZone.h"
#include "game/hub/Room.h"
#include "game/progress/RoomData.h"
#include "game/tutorial/BattleTutorialTarget.h"
#include "game/tutorial/MineDNATutorialTarget.h"
#include "game/tutorial/OpenRoomTutorialTarget.h"
#include "game/tutorial/SpotTutorialTarget.h"
#include "game/tutorial/UpgradeMutantTutorialTarget.h"
#include "game/ui/InventoryList.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

class TargetsTest : public TutorialTest {
protected:
    // Puts the component on an object of its own, so each zone or room has a separate event to
    // raise.
    template <typename T>
    T* MakeOn(const std::string& name) {
        return scene->CreateGameObject(name)->AddComponent<T>();
    }
    engine::Transform* MakeBody(const std::string& name) {
        return &scene->CreateGameObject(name)->transform();
    }
    // What the arrow does after re-selecting the step.
    static void Announce() { TutorialController::TutorialTargetChangedAction.Invoke(); }
};

TEST_F(TargetsTest, EventDrivenStepsCompleteOnTheirEventEvenBeforeTheyAreCurrent) {
    // The spot step and the battle step both listen to this kind of zone. With one zone each, a
    // single event cannot complete both.
    auto* spotZone = MakeOn<BarEventZone>("SpotZone");
    auto* battleZone = MakeOn<BarEventZone>("BattleZone");
    auto* mining = MakeOn<DNAMiningZone>("Mining");
    auto* room = MakeOn<Room>("Room");
    Add("First", 1, 1);  // stays current throughout
    auto* spot = Add<SpotTutorialTarget>("Spot", 2, 2,
                                         [&](SpotTutorialTarget& t) { t.eventZone = spotZone; });
    auto* mine = Add<MineDNATutorialTarget>(
        "Mine", 3, 3, [&](MineDNATutorialTarget& t) { t.miningZone = mining; });
    auto* open = Add<OpenRoomTutorialTarget>(
        "Open", 4, 4, [&](OpenRoomTutorialTarget& t) { t.parentRoom = room; });
    auto* battle = Add<BattleTutorialTarget>(
        "Battle", 5, 5, [&](BattleTutorialTarget& t) { t.eventZone = battleZone; });

    spotZone->OnInteractedAction.Invoke();
    mining->OnMined.Invoke();
    room->OnBuilded.Invoke();
    battleZone->OnInteractedAction.Invoke();
    // Each of these steps is its own checkpoint, so its completion must reach the record at once,
    // although an earlier step is still open.
    for (TutorialTarget* t : std::vector<TutorialTarget*>{spot, mine, open, battle}) {
        EXPECT_TRUE(t->IsCompleted) << t->gameObject().name;
        EXPECT_TRUE(SavedCompleted(t->Priority)) << t->gameObject().name;
    }
    EXPECT_EQ(CurrentPriority(), 1);
}

TEST_F(TargetsTest, ADisabledStepNoLongerListens) {
    auto* zone = MakeOn<BarEventZone>("Zone");
    auto* spot =
        Add<SpotTutorialTarget>("Spot", 1, 1, [&](SpotTutorialTarget& t) { t.eventZone = zone; });
    int updates = 0;
    auto sub = spot->OnUpdateAction.Subscribe([&] { ++updates; });
    // Switching the object off must drop both subscriptions, the zone's and the inventory poll's.
    // The two events raised next test one each.
    spot->gameObject().SetActive(false);
    zone->OnInteractedAction.Invoke();
    InventoryList::UpdatePlayerInventoryAction.Invoke();
    EXPECT_FALSE(spot->IsCompleted);
    EXPECT_EQ(updates, 0);
    // Switching it on again must subscribe anew, otherwise the second zone event would go unheard.
    spot->gameObject().SetActive(true);
    zone->OnInteractedAction.Invoke();
    EXPECT_TRUE(spot->IsCompleted);
}

TEST_F(TargetsTest, StepsHearTheInventoryPollUntilTheyAreCompleted) {
    TutorialTarget* step = Add("Step", 1, 1);
    int updates = 0;
    auto sub = step->OnUpdateAction.Subscribe([&] { ++updates; });
    // The event is shared by the whole program, so an exact count works only because this step is
    // the one listener in the scene.
    EXPECT_EQ(InventoryList::UpdatePlayerInventoryAction.ListenerCount(), 1);
    InventoryList::UpdatePlayerInventoryAction.Invoke();
    EXPECT_EQ(updates, 1);
    step->SetCompleted(true);
    // Completion must remove the listener itself, not merely ignore later polls.
    EXPECT_EQ(InventoryList::UpdatePlayerInventoryAction.ListenerCount(), 0);
    InventoryList::UpdatePlayerInventoryAction.Invoke();
    EXPECT_EQ(updates, 1);
}

TEST_F(TargetsTest, BattleAndUpgradeMarkersShowWhileCurrentAndStayOnceCompleted) {
    engine::Transform* battleBody = MakeBody("BattleBody");
    engine::Transform* upgradeBody = MakeBody("UpgradeBody");
    TutorialTarget* first = Add("First", 1, 1);
    auto* battle = Add<BattleTutorialTarget>(
        "Battle", 2, 2, [&](BattleTutorialTarget& t) { t.bodyTarget = battleBody; });
    auto* upgrade = Add<UpgradeMutantTutorialTarget>(
        "Upgrade", 3, 3, [&](UpgradeMutantTutorialTarget& t) { t.bodyTarget = upgradeBody; });
    // Nothing in this test sets the mutant, so this pins the default.
    EXPECT_EQ(upgrade->TargetMutant, MutantType::Wolverine);

    struct Expect {
        bool battle, upgrade;
    };
    // Each call announces first and then compares, so the expected values describe the markers
    // after a refresh.
    auto check = [&](const char* when, Expect e) {
        Announce();
        EXPECT_EQ(battleBody->gameObject().activeSelf(), e.battle) << when;
        EXPECT_EQ(upgradeBody->gameObject().activeSelf(), e.upgrade) << when;
    };
    check("first step current", {false, false});
    first->SetCompleted(true);
    check("battle current", {true, false});
    battle->SetCompleted(true);
    check("upgrade current", {true, true});
    upgrade->SetCompleted(true);
    check("all done", {true, true});
    // With the first step done, clearing the battle step makes it current again, so its marker
    // stays up for a different reason than before.
    battle->SetCompleted(false);
    check("battle cleared and current again", {true, true});
    // Now the battle step is neither completed nor current and its marker goes, while the upgrade
    // step is still completed and keeps its own.
    first->SetCompleted(false);
    check("first current again", {false, true});
}

TEST_F(TargetsTest, TheRoomMarkerStaysWhileACompletedRoomStepsRoomIsStillLocked) {
    auto* room = MakeOn<Room>("Room");
    room->playerStorageSO = &playerStorage;
    // Points into the player record, so the state set on it later is the one the room reads. The
    // record has to outlive the room, which holds only the pointer.
    room->RoomData = &playerStorage.ConcretePlayerData()->Rooms.GetRoomData(room->Type);
    engine::Transform* body = MakeBody("Body");
    TutorialTarget* first = Add("First", 1, 1);
    auto* open = Add<OpenRoomTutorialTarget>("Open", 2, 2, [&](OpenRoomTutorialTarget& t) {
        t.parentRoom = room;
        t.bodyTarget = body;
    });
    // The marker shows while the step is current, or while it is completed and the room is still
    // locked. The calls below walk through the combinations in turn.
    auto shown = [&] {
        Announce();
        return body->gameObject().activeSelf();
    };
    EXPECT_FALSE(shown());  // not current
    first->SetCompleted(true);
    EXPECT_TRUE(shown());  // current
    open->SetCompleted(true);
    EXPECT_TRUE(shown());  // completed, room still locked
    room->RoomData->SetRoomState(RoomState::Unlocked);
    EXPECT_FALSE(shown());  // completed, room unlocked, not current
    open->SetCompleted(false);
    EXPECT_TRUE(shown());  // current again
}

}  // namespace
}  // namespace tutorial_test
