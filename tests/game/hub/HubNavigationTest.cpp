#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "game/hub/HubNavigation.h"
#include "support/SessionFixture.h"

namespace {

class HubNavigationTest : public SessionFixture {};

// The hub's mesh is built once at start-up, when the level is prepared: the pieces of the open
// rooms and parts that drop in while the game loads are part of that build.
TEST_F(HubNavigationTest, TheHubsMeshIsBuiltOnceAtStartUp) {
    for (bool unlockAll : {false, true}) {
        SCOPED_TRACE(unlockAll ? "every room open" : "a new player");
        CommandLine options = Options();
        options.unlockAll = unlockAll;
        Begin(options);
        if (HasFatalFailure())
            return;
        session->Start();
        RunUntil(12.0);
        auto* navigation = session->World().FindObjectOfType<HubNavigation>(true);
        ASSERT_NE(navigation, nullptr);
        EXPECT_TRUE(navigation->Built());
        EXPECT_EQ(navigation->BuildCount(), 1);
        engine::NavWorld* world = engine::NavWorld::For(session->World());
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->BuildCount(), 1);
        EXPECT_TRUE(world->Mesh().IsBuilt());
        session.reset();
    }
}

}  // namespace
