#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/progress/PlayerData.h"
#include "game/tutorial/MineDNATutorialTarget.h"
#include "game/tutorial/OpenRoomTutorialTarget.h"
#include "game/tutorial/SpotTutorialTarget.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialController.h"
#include "support/SessionFixture.h"

namespace {

// The hub's tutorial opens with: walk to the spot at (-3, 0, -9.5) (checkpoint: the room), buy
// the Laboratory at its zone (-7.6, 0, -11), and mine the first DNA at the Laboratory's only
// open mining point (-17, 0, -14). The hero walks at 5 units a second from (0, 0, -6); the
// stick's x walks along +X and its y along +Z.
const char* kToSpot =
    "{\"t\":7.0,\"stick\":[-0.651,-0.759]}\n"
    "{\"t\":7.92,\"release\":true}\n";
const char* kFirstThreeSteps =
    "{\"t\":7.0,\"stick\":[-0.651,-0.759]}\n"
    "{\"t\":7.92,\"release\":true}\n"
    "{\"t\":8.8,\"stick\":[-0.951,-0.310]}\n"
    "{\"t\":9.77,\"release\":true}\n"
    "{\"t\":13.5,\"stick\":[-1,0]}\n"
    "{\"t\":14.58,\"stick\":[-0.8,-0.6]}\n"
    "{\"t\":15.58,\"release\":true}\n";

class TutorialRunTest : public SessionFixture {
protected:
    // A run of the game on the scratch data dir (a later call is a restart over its save).
    void Run(const char* timeline) {
        if (session) {
            session->Finish();
            session.reset();
        }
        const auto file = dir.Path() / "input.jsonl";
        std::ofstream(file) << timeline;
        CommandLine o = Options();
        o.input = file.string();
        Begin(o);
        session->Start();
    }
    TutorialController* Controller() {
        return session->World().FindObjectOfType<TutorialController>(true);
    }
    TutorialTarget* Step(int priority) { return Controller()->GetTutorialTarget(priority); }
    int Current() {
        TutorialTarget* t = Controller()->GetTutorialTarget();
        return t ? t->Priority : -1;
    }
    bool Saved(int priority) { return Record()->PlayerTutorial.GetTutorialStatus(priority); }
    std::string Where() {
        auto* hero = session->World().Find("Hero");
        if (!hero)
            return "no hero";
        engine::Vec3 p = hero->transform().position();
        return "hero at " + std::to_string(p.x) + ", " + std::to_string(p.z);
    }
};

TEST_F(TutorialRunTest, ANewPlayerCompletesTheFirstStepsAndARestartKeepsOnlyCheckpointedOnes) {
    Run(kToSpot);
    RunUntil(6.9);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(Current(), 1);
    ASSERT_NE(dynamic_cast<SpotTutorialTarget*>(Step(1)), nullptr);
    ASSERT_NE(dynamic_cast<OpenRoomTutorialTarget*>(Step(2)), nullptr);
    ASSERT_NE(dynamic_cast<MineDNATutorialTarget*>(Step(3)), nullptr);
    auto* arrow = session->World().FindObjectOfType<TutorialArrow>(true);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->TutorialTarget, Step(1));

    RunUntil(9.5);
    EXPECT_TRUE(Step(1)->IsCompleted) << Where();
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(arrow->TutorialTarget, Step(2));
    EXPECT_FALSE(Saved(1));  // its checkpoint, the room, is not done yet

    // Restart before the room: the walk is to be done again.
    Run(kFirstThreeSteps);
    RunUntil(6.9);
    EXPECT_FALSE(Step(1)->IsCompleted);
    EXPECT_EQ(Current(), 1);

    RunUntil(9.5);
    EXPECT_EQ(Current(), 2) << Where();
    RunUntil(13.4);
    EXPECT_TRUE(Step(2)->IsCompleted) << Where();
    EXPECT_TRUE(Saved(1));
    EXPECT_TRUE(Saved(2));
    EXPECT_EQ(Record()->Rooms.GetRoomData(RoomType::Laboratory).RoomState, RoomState::Unlocked);
    EXPECT_EQ(Current(), 3);
    RunUntil(20.0);
    EXPECT_TRUE(Step(3)->IsCompleted) << Where();
    EXPECT_TRUE(Saved(3));
    EXPECT_GT(Record()->Inventory.GetResourceCount(ResourceType::DNA), 0);
    EXPECT_EQ(Current(), 4);
    EXPECT_FALSE(Controller()->IsTutorialCompleted());

    // Restart after the three: they stay done, and the tutorial goes on from the fourth.
    Run("");
    RunUntil(6.9);
    for (int p : {1, 2, 3})
        EXPECT_TRUE(Step(p)->IsCompleted) << p;
    EXPECT_EQ(Current(), 4);
    EXPECT_EQ(session->World().FindObjectOfType<TutorialArrow>(true)->TutorialTarget, Step(4));
}

}  // namespace
