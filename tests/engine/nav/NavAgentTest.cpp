#include <gtest/gtest.h>

#include <algorithm>

#include "engine/nav/NavFixture.h"

namespace nav_test {

// An agent crossing the level, from one side of the wall to the other.
class NavAgentTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        Level();
    }
    // Steps until the agent stands (or `seconds` pass); returns the seconds taken. Checks on
    // the way that it never walks into the wall.
    float WalkUntilStill(NavAgent* agent, float seconds, bool wallStands = true) {
        float t = 0.f;
        int still = 0;
        while (t < seconds && still < 10) {
            Step();
            t += kDt;
            EXPECT_FALSE(wallStands && InWall(agent->transform().position(), 0.2f))
                << "in the wall at " << t << " s";
            still = glm::length(agent->velocity()) < 1e-3f ? still + 1 : 0;
        }
        return t;
    }
};

TEST_F(NavAgentTest, WalksRoundTheWallAndStopsAtTheStoppingDistance) {
    for (float stopping : {0.f, 0.5f, 2.f}) {
        SCOPED_TRACE(stopping);
        NavAgent* agent = Agent("walker", Vec3(0.f, 0.f, -5.f));
        agent->stoppingDistance = stopping;
        Step();
        ASSERT_TRUE(agent->isOnNavMesh());
        const Vec3 goal(0.f, 0.f, 5.f);
        ASSERT_TRUE(agent->SetDestination(goal));
        // The path is there at once.
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
        EXPECT_GT(agent->remainingDistance(), 16.f);
        std::vector<Vec3> corners;
        agent->GetCorners(corners);
        ASSERT_GE(corners.size(), 3u);
        EXPECT_LT(Flat(corners.front(), Vec3(0.f, 0.f, -5.f)), 0.05f);
        EXPECT_LT(Flat(corners.back(), goal), 0.05f);

        // About 16.4 units at 3.5 units per second.
        float took = WalkUntilStill(agent, 12.f);
        EXPECT_GT(took, 4.f);
        EXPECT_LT(took, 8.f);
        float left = Flat(agent->transform().position(), goal);
        EXPECT_LE(left, std::max(stopping, 0.05f) + 0.05f);
        EXPECT_GE(left, stopping - 0.3f) << "overshot the stopping point";
        EXPECT_LE(agent->remainingDistance(), std::max(stopping, 0.05f) + 0.05f);
        EXPECT_TRUE(agent->hasPath());
        EXPECT_LT(Flat(agent->destination(), goal), 0.01f);
        // It stays there.
        Vec3 at = agent->transform().position();
        Step(60);
        EXPECT_LT(glm::length(agent->transform().position() - at), 0.01f);
        scene->Destroy(&agent->gameObject());
        Step();
    }
}

TEST_F(NavAgentTest, TurnsTowardsWhereItWalks) {
    NavAgent* agent = Agent("walker", Vec3(-5.f, 0.f, -5.f));
    agent->angularSpeed = 360.f;
    Step();
    ASSERT_TRUE(agent->SetDestination(Vec3(5.f, 0.f, -5.f)));  // along +x, in the open
    Step(60);
    Vec3 v = agent->velocity();
    ASSERT_GT(glm::length(v), 1.f);
    EXPECT_GT(glm::dot(agent->transform().forward(), glm::normalize(v)), 0.95f);

    // The turn is limited by the angular speed: with the velocity reversed almost at once, the
    // transform takes half a second to follow.
    agent->acceleration = 200.f;
    ASSERT_TRUE(agent->SetDestination(Vec3(-8.f, 0.f, -5.f)));
    Vec3 before = agent->transform().forward();
    Step(6);  // 0.1 s: at most 36 degrees
    float turned = glm::degrees(
        std::acos(std::clamp(glm::dot(before, agent->transform().forward()), -1.f, 1.f)));
    EXPECT_GT(turned, 5.f);
    EXPECT_LE(turned, 36.5f);
}

TEST_F(NavAgentTest, TwoAgentsDoNotOverlapMuch) {
    // Head on, then both to the same point.
    NavAgent* a = Agent("a", Vec3(-6.f, 0.f, -4.f));
    NavAgent* b = Agent("b", Vec3(6.f, 0.f, -4.f));
    Step();
    ASSERT_TRUE(a->SetDestination(Vec3(6.f, 0.f, -4.f)));
    ASSERT_TRUE(b->SetDestination(Vec3(-6.f, 0.f, -4.f)));
    float closest = 100.f;
    for (int i = 0; i < 360; ++i) {
        Step();
        closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
    }
    EXPECT_GT(closest, 0.7f) << "two radii are 1";
    EXPECT_LT(Flat(a->transform().position(), Vec3(6.f, 0.f, -4.f)), 0.3f);
    EXPECT_LT(Flat(b->transform().position(), Vec3(-6.f, 0.f, -4.f)), 0.3f);

    ASSERT_TRUE(a->SetDestination(Vec3(0.f, 0.f, -6.f)));
    ASSERT_TRUE(b->SetDestination(Vec3(0.f, 0.f, -6.f)));
    Step(600);
    EXPECT_GT(Flat(a->transform().position(), b->transform().position()), 0.8f);
}

TEST_F(NavAgentTest, FollowsAGoalThatMovesEveryFrame) {
    // A goal gliding along the far side of the wall, asked for every frame as a chaser does.
    NavAgent* agent = Agent("chaser", Vec3(0.f, 0.f, -5.f));
    agent->stoppingDistance = 1.f;
    Step();
    Vec3 goal(-8.f, 0.f, 5.f);
    for (int i = 0; i < 600; ++i) {
        goal.x = std::min(8.f, -8.f + 2.f * static_cast<float>(i) / 60.f);  // 2 units a second
        ASSERT_TRUE(agent->SetDestination(goal));
        Step();
        EXPECT_FALSE(InWall(agent->transform().position(), 0.2f)) << "frame " << i;
    }
    EXPECT_LT(Flat(agent->destination(), goal), 0.01f);
    float left = Flat(agent->transform().position(), goal);
    EXPECT_LE(left, 1.1f);
    EXPECT_GE(left, 0.7f);
}

TEST_F(NavAgentTest, AnUnreachableGoalLeadsToTheNearestReachablePoint) {
    Box("island", Vec3(25.f, -0.5f, -5.f), Vec3(6.f, 1.f, 6.f), "Ground");
    ASSERT_TRUE(world->Build());
    NavAgent* agent = Agent("walker", Vec3(0.f, 0.f, -5.f));
    Step();
    ASSERT_TRUE(agent->SetDestination(Vec3(25.f, 0.f, -5.f)));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
    EXPECT_NEAR(agent->destination().x, 9.5f, 0.3f);
    WalkUntilStill(agent, 6.f);
    EXPECT_NEAR(agent->transform().position().x, 9.5f, 0.3f);
    EXPECT_NEAR(agent->transform().position().z, -5.f, 0.3f);
}

TEST_F(NavAgentTest, ResetPathAndIsStoppedHoldTheAgent) {
    NavAgent* agent = Agent("walker", Vec3(-8.f, 0.f, -5.f));
    Step();
    ASSERT_TRUE(agent->SetDestination(Vec3(8.f, 0.f, -5.f)));
    Step(60);
    ASSERT_GT(glm::length(agent->velocity()), 3.f);

    // Stopped: slows down at its acceleration (3.5^2 / (2 x 8) = 0.77 units), keeps the path.
    agent->isStopped = true;
    Vec3 at = agent->transform().position();
    Step(60);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(glm::length(agent->velocity()), 1e-3f);
    float slid = Flat(agent->transform().position(), at);
    EXPECT_GT(slid, 0.3f);
    EXPECT_LT(slid, 1.2f);
    agent->isStopped = false;
    Step(30);
    EXPECT_GT(glm::length(agent->velocity()), 1.f) << "goes on along the same path";

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::Invalid);
    std::vector<Vec3> corners{Vec3(1.f)};
    agent->GetCorners(corners);
    EXPECT_TRUE(corners.empty());
    Step(60);
    at = agent->transform().position();
    EXPECT_LT(Flat(agent->destination(), at), 1e-4f) << "no path: its own position";
    Step(60);
    EXPECT_LT(glm::length(agent->transform().position() - at), 1e-3f);
    EXPECT_LT(at.x, 8.f - 2.f) << "stopped well before the old destination";
}

TEST_F(NavAgentTest, OffTheMeshUntilWarped) {
    NavAgent* agent = Agent("lost", Vec3(40.f, 0.f, 40.f));
    Step();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vec3(0.f, 0.f, -5.f)));
    EXPECT_FALSE(agent->hasPath());
    Step(10);
    EXPECT_EQ(agent->transform().position(), Vec3(40.f, 0.f, 40.f));

    // A destination with no mesh near it is refused; the current path is kept.
    ASSERT_TRUE(agent->Warp(Vec3(3.f, 0.5f, -3.f)));
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Flat(agent->transform().position(), Vec3(3.f, 0.f, -3.f)), 0.01f);
    EXPECT_NEAR(agent->transform().position().y, 0.f, 0.05f);
    ASSERT_TRUE(agent->SetDestination(Vec3(3.f, 0.f, 5.f)));
    EXPECT_FALSE(agent->SetDestination(Vec3(3.f, 8.f, 5.f)));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(Flat(agent->destination(), Vec3(3.f, 0.f, 5.f)), 0.01f);

    EXPECT_FALSE(agent->Warp(Vec3(40.f, 0.f, 0.f)));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavAgentTest, MovedFromOutsideItGoesOnFromThere) {
    NavAgent* agent = Agent("walker", Vec3(-5.f, 0.f, -5.f));
    Step();
    ASSERT_TRUE(agent->SetDestination(Vec3(5.f, 0.f, 5.f)));
    Step(30);
    agent->transform().SetPosition(Vec3(-5.f, 0.f, 5.f));  // teleported to the far side
    Step();
    EXPECT_LT(Flat(agent->transform().position(), Vec3(-5.f, 0.f, 5.f)), 0.2f);
    EXPECT_TRUE(agent->hasPath());
    WalkUntilStill(agent, 6.f);
    EXPECT_LT(Flat(agent->transform().position(), Vec3(5.f, 0.f, 5.f)), 0.15f);
}

// Below the distance that counts as a move from outside, the crowd puts the transform back where
// the agent stands, also when it was the parent that moved.
TEST_F(NavAgentTest, NudgedSlightlyItIsPutBackWhereItStands) {
    for (bool nudgeParent : {false, true}) {
        SCOPED_TRACE(nudgeParent);
        GameObject* parent = scene->CreateGameObject("parent");
        NavAgent* agent = Agent("stander", Vec3(-5.f, 0.f, -5.f));
        agent->transform().SetParent(&parent->transform());
        Step(30);
        ASSERT_TRUE(agent->isOnNavMesh());
        const Vec3 at = agent->transform().position();
        Transform& nudged = nudgeParent ? parent->transform() : agent->transform();
        nudged.SetPosition(nudged.position() + Vec3(5e-4f, 0.f, 0.f));
        Step();
        EXPECT_NEAR(agent->transform().position().x, at.x, 1e-6f);
        EXPECT_EQ(agent->velocity(), Vec3(0.f));
        scene->Destroy(parent);
        Step();
    }
}

// Goals are looked up on the mesh once and remembered; a rebuilt mesh or another search box
// looks them up again.
TEST_F(NavAgentTest, RememberedGoalsFollowARebuildAndTheSearchBox) {
    NavAgent* agent = Agent("walker", Vec3(-5.f, 0.f, -5.f));
    Step();
    const Vec3 goal(5.f, 0.3f, -5.f);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_LT(Flat(agent->destination(), goal), 0.01f);
    // A block now stands on the goal: it is found at the block's edge.
    Box("block", Vec3(5.f, 1.f, -5.f), Vec3(0.6f, 2.f, 0.6f));
    ASSERT_TRUE(world->Build());
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_GT(Flat(agent->destination(), goal), 0.5f);

    // High above the floor: found with a tall search box, not with a short one.
    const Vec3 high(-5.f, 1.5f, 5.f);
    ASSERT_TRUE(agent->SetDestination(high));
    ASSERT_TRUE(agent->SetDestination(goal));
    world->settings().queryExtents.y = 1.f;
    EXPECT_FALSE(agent->SetDestination(high));
    EXPECT_LT(Flat(agent->destination(), goal), 1.5f) << "keeps its path";
}

TEST_F(NavAgentTest, DisabledAgentsLeaveTheCrowd) {
    NavAgent* a = Agent("a", Vec3(-5.f, 0.f, -5.f));
    NavAgent* b = Agent("b", Vec3(5.f, 0.f, -5.f));
    Step();
    EXPECT_EQ(world->AgentCount(), 2);
    ASSERT_TRUE(a->SetDestination(Vec3(-5.f, 0.f, -8.f)));
    a->gameObject().SetActive(false);
    EXPECT_EQ(world->AgentCount(), 1);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->velocity(), Vec3(0.f));
    Vec3 at = a->transform().position();
    Step(60);
    EXPECT_EQ(a->transform().position(), at);

    // Back in the crowd where it stands, without its old path.
    a->gameObject().SetActive(true);
    EXPECT_EQ(world->AgentCount(), 2);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());

    b->SetEnabled(false);
    EXPECT_EQ(world->AgentCount(), 1);
    scene->Destroy(&a->gameObject());
    Step();
    EXPECT_EQ(world->AgentCount(), 0);
}

TEST_F(NavAgentTest, FrozenTimeHoldsTheCrowd) {
    NavAgent* agent = Agent("walker", Vec3(-5.f, 0.f, -5.f));
    Step();
    ASSERT_TRUE(agent->SetDestination(Vec3(5.f, 0.f, -5.f)));
    Step(10);
    Clock::timeScale = 0.f;
    Vec3 at = agent->transform().position();
    Step(60);
    EXPECT_EQ(agent->transform().position(), at);
    Clock::timeScale = 1.f;
    Step(10);
    EXPECT_GT(Flat(agent->transform().position(), at), 0.1f);
}

TEST_F(NavAgentTest, ARebuildKeepsAgentsAndTheirDestinations) {
    NavAgent* agent = Agent("walker", Vec3(0.f, 0.f, -5.f));
    Step();
    ASSERT_TRUE(agent->SetDestination(Vec3(0.f, 0.f, 5.f)));
    Step(30);
    scene->Destroy(scene->Find("wall"));
    Step();
    ASSERT_TRUE(world->Build());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    std::vector<Vec3> corners;
    agent->GetCorners(corners);
    EXPECT_EQ(corners.size(), 2u) << "straight through where the wall was";
    WalkUntilStill(agent, 6.f, false);
    EXPECT_LT(Flat(agent->transform().position(), Vec3(0.f, 0.f, 5.f)), 0.15f);
}

TEST_F(NavAgentTest, TheCrowdGrowsBeyondItsCapacityKeepingThePaths) {
    world->crowdCapacity = 2;
    ASSERT_TRUE(world->Build());
    auto goal = [](int i) { return Vec3(-8.f + 3.f * static_cast<float>(i), 0.f, 6.f); };
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        // Each new agent beyond the second re-creates the crowd under the others' feet.
        agents.push_back(
            Agent(std::string("a").append(std::to_string(i)), Vec3(goal(i).x, 0.f, -6.f)));
        Step(10);
        ASSERT_TRUE(agents[i]->isOnNavMesh()) << i;
        ASSERT_TRUE(agents[i]->SetDestination(goal(i))) << i;
    }
    EXPECT_EQ(world->AgentCount(), 5);
    Step(600);
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(Flat(agents[i]->transform().position(), goal(i)), 0.3f) << i;
}

// Without an explicit build, the first navigation step builds the mesh.
TEST_F(NavTest, TheMeshIsBuiltOnFirstUse) {
    Floor();
    NavAgent* agent = Agent("walker", Vec3(0.f));
    EXPECT_FALSE(world->Mesh().IsBuilt());
    Step();
    EXPECT_TRUE(world->Mesh().IsBuilt());
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(world->BuildCount(), 1);
}

// A world whose owner builds it waits for that build: steps build nothing, an agent that asks
// for a path has it built, and an explicit build is one more.
TEST_F(NavTest, AWorldItsOwnerBuildsIsNotBuiltByTheSteps) {
    Floor();
    world->buildOnFirstStep = false;
    NavAgent* agent = Agent("walker", Vec3(0.f));
    Step(3);
    EXPECT_FALSE(world->Mesh().IsBuilt());
    EXPECT_EQ(world->BuildCount(), 0);
    EXPECT_TRUE(agent->SetDestination(Vec3(3.f, 0.f, 0.f)));
    EXPECT_EQ(world->BuildCount(), 1);
    EXPECT_TRUE(world->Build());
    Step();
    EXPECT_EQ(world->BuildCount(), 2);
}

}  // namespace nav_test
