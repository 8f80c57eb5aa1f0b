/*
 * Checks the navigation mesh that NavWorld builds from a scene's colliders, and the path, ray and
 * point queries on it. Each mesh test places boxes with the fixture's helpers, calls Build and
 * then queries Mesh(); later changes to the level count only after another Build. Many expected
 * numbers come from the agent radius of 0.5, by which the walkable area keeps away from walls and
 * floor edges: the 20 x 20 floor is walkable to about 9.5, and the wall's faces at z = -0.5 and
 * 0.5 push the mesh back to -1 and 1. The last test covers how worlds belong to scenes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/nav/NavFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace nav_test {

namespace {

// Sums the straight pieces between neighbouring corners. Starting at 1 makes an empty list or a
// single corner give 0.
float PathLength(const std::vector<Vec3>& corners) {
    float d = 0.f;
    for (size_t i = 1; i < corners.size(); ++i)
        d += glm::length(corners[i] - corners[i - 1]);
    return d;
}

}  // namespace

TEST_F(NavTest, PathGoesRoundTheWall) {
    Level();
    // Both points lie on the wall's centre line, so the ways round its two ends are equally long
    // and the test accepts either.
    const Vec3 from(0.f, 0.f, -5.f), to(0.f, 0.f, 5.f);
    NavPath path;
    ASSERT_TRUE(world->Mesh().CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    // Start, at least one bend and the goal: two corners would mean a straight line through the
    // wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Flat(path.corners.front(), from), 0.05f);
    EXPECT_LT(Flat(path.corners.back(), to), 0.05f);
    // Round one end of the wall, keeping (about) the agent radius from it.
    bool roundsAnEnd = false;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        // The margin is less than the 0.5 radius, which leaves room for a mesh outline that is
        // only approximate.
        EXPECT_FALSE(CrossesWall(path.corners[i - 1], path.corners[i], 0.3f))
            << "segment " << i << " cuts through the wall";
        roundsAnEnd = roundsAnEnd || std::abs(path.corners[i].x) > 6.f;
    }
    EXPECT_TRUE(roundsAnEnd);
    // The shortest way round: about 2 x |(6.5, 5)|, far from a detour.
    float length = PathLength(path.corners);
    // Straight through would be 10. A single bend at (6.5, 0) gives 2 x 8.2 = 16.4; bends at (6.5,
    // -1) and (6.5, 1) give 2 x 7.63 + 2 = 17.26, still within the limit.
    EXPECT_GT(length, 16.f);
    EXPECT_LT(length, 17.5f);
    // Corners lie on the floor.
    for (const Vec3& c : path.corners)
        EXPECT_NEAR(c.y, 0.f, 0.05f);

    // The vector form gives the same corners, in the caller's storage.
    std::vector<Vec3> corners;
    ASSERT_TRUE(world->Mesh().CalculatePath(from, to, corners));
    EXPECT_EQ(corners, path.corners);
}

TEST_F(NavTest, PathInTheOpenIsStraight) {
    Level();
    std::vector<Vec3> corners;
    // Both ends are on the same side of the wall, so the corners are just the start and the goal.
    ASSERT_TRUE(world->Mesh().CalculatePath(Vec3(-5.f, 0.f, 3.f), Vec3(5.f, 0.f, 4.f), corners));
    EXPECT_EQ(corners.size(), 2u);
}

TEST_F(NavTest, UnreachableGoalGivesAPartialPathAndOffMeshPointsNone) {
    Floor();
    // An island 10 units beyond the floor's edge.
    Box("island", Vec3(25.f, -0.5f, 0.f), Vec3(6.f, 1.f, 6.f), "Ground");
    ASSERT_TRUE(world->Build());
    NavPath path;
    // The floor ends at x = 10 and the island begins at 22. The call still succeeds, so a caller
    // who needs to arrive must look at the status as well.
    ASSERT_TRUE(world->Mesh().CalculatePath(Vec3(0.f), Vec3(25.f, 0.f, 0.f), path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    // It ends at the floor's edge (less the agent radius), nearest to the goal.
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.3f);

    // A leftover corner, to show that a failed search empties the path instead of leaving old data
    // in it.
    path.corners.push_back(Vec3(1.f));
    EXPECT_FALSE(world->Mesh().CalculatePath(Vec3(0.f), Vec3(0.f, 10.f, 0.f), path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    // A start off the mesh fails just as a goal off the mesh does.
    EXPECT_FALSE(world->Mesh().CalculatePath(Vec3(60.f, 0.f, 0.f), Vec3(0.f), path));
}

TEST_F(NavTest, RaycastStopsAtTheWallsEdgeOfTheMesh) {
    Level();
    Vec3 hit;
    // True means the way is clear, and hit is then the end point. False means the ray was stopped,
    // and hit is where.
    EXPECT_TRUE(world->Mesh().Raycast(Vec3(-5.f, 0.f, -3.f), Vec3(5.f, 0.f, -3.f), hit));
    EXPECT_LT(Flat(hit, Vec3(5.f, 0.f, -3.f)), 0.01f);
    EXPECT_FALSE(world->Mesh().Raycast(Vec3(0.f, 0.f, -5.f), Vec3(0.f, 0.f, 5.f), hit));
    EXPECT_NEAR(hit.z, -1.f, 0.15f) << "the wall, less the agent radius";
    EXPECT_NEAR(hit.x, 0.f, 0.01f);
}

TEST_F(NavTest, SamplePositionFindsTheNearestMeshPointWithinReach) {
    Level();
    Vec3 out;
    // The point is half a unit above the floor, within the reach of 1, and is brought down onto
    // it.
    ASSERT_TRUE(world->Mesh().SamplePosition(Vec3(5.f, 0.5f, 5.f), 1.f, out));
    EXPECT_LT(Flat(out, Vec3(5.f, 0.f, 5.f)), 0.01f);
    EXPECT_NEAR(out.y, 0.f, 0.05f);

    // From inside the wall: out to the walkable area beside it.
    ASSERT_TRUE(world->Mesh().SamplePosition(Vec3(2.f, 0.f, 0.2f), 2.f, out));
    EXPECT_FALSE(InWall(out, 0.4f));
    EXPECT_NEAR(out.x, 2.f, 0.05f);
    EXPECT_GT(out.z, 0.f);  // the nearer side

    // Too far for the distance asked.
    EXPECT_FALSE(world->Mesh().SamplePosition(Vec3(2.f, 0.f, 0.f), 0.5f, out));
    EXPECT_FALSE(world->Mesh().SamplePosition(Vec3(5.f, 3.f, 5.f), 1.f, out));
    // A negative distance finds nothing, even for a point right on the mesh.
    EXPECT_FALSE(world->Mesh().SamplePosition(Vec3(5.f, 0.f, 5.f), -1.f, out));
}

TEST_F(NavTest, IsOnMeshOnlyOverTheWalkableArea) {
    Level();
    struct Case {
        Vec3 point;
        bool on;
        const char* what;
    };
    // The heights show a vertical tolerance: 0.9 above the floor still counts, 3 above and 1.5
    // below do not. The points near the wall and the floor's edge lie 0.2 to 0.3 from the expected
    // borders at |z| = 1 and x = 9.5, so small inaccuracies of the mesh do not decide them.
    const Case cases[] = {
        {{5.f, 0.f, 5.f}, true, "open floor"},
        {{5.f, 0.9f, 5.f}, true, "a little above the floor"},
        {{5.f, 3.f, 5.f}, false, "high above the floor"},
        {{5.f, -1.5f, 5.f}, false, "under the floor"},
        {{0.f, 0.f, 0.f}, false, "inside the wall"},
        {{0.f, 0.f, -0.8f}, false, "closer to the wall than the agent radius"},
        {{0.f, 0.f, -1.2f}, true, "clear of the wall"},
        {{9.8f, 0.f, 0.f}, false, "closer to the edge than the agent radius"},
        {{30.f, 0.f, 0.f}, false, "off the floor"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world->Mesh().IsOnMesh(c.point), c.on) << c.what;
}

TEST_F(NavTest, WhatTheMeshIsBuiltFrom) {
    Floor();
    // Obstacles: an untagged box, a sphere. Not obstacles: a trigger, a moving body, a box
    // marked Ignore, an agent's own collider.
    Box("crate", Vec3(-5.f, 0.5f, -5.f), Vec3(2.f, 1.f, 2.f));
    GameObject* ball = scene->CreateGameObject("ball");
    ball->transform().SetPosition(Vec3(5.f, 1.f, -5.f));
    ball->AddComponent<SphereCollider>(1.f);
    // The flag is set after the collider is added but before Build, which is when it has to be
    // right.
    Box("zone", Vec3(-5.f, 0.5f, 5.f), Vec3(2.f, 1.f, 2.f))
        ->GetComponent<BoxCollider>()
        ->isTrigger = true;
    Box("barrel", Vec3(5.f, 0.5f, 5.f), Vec3(2.f, 1.f, 2.f))->AddComponent<Rigidbody>();
    Box("door", Vec3(0.f, 0.5f, 5.f), Vec3(2.f, 1.f, 2.f))
        ->AddComponent<NavSurface>(NavArea::Ignore);
    Box("minion", Vec3(0.f, 0.5f, -5.f), Vec3(1.f, 1.f, 1.f))->AddComponent<NavAgent>();
    // Walkable: a platform marked so (untagged), 0.3 high, so it can be stepped onto.
    Box("step", Vec3(-5.f, 0.15f, 0.f), Vec3(3.f, 0.3f, 3.f))->AddComponent<NavSurface>();
    // A tall untagged block: its top is not floor.
    Box("block", Vec3(5.f, 1.f, 0.f), Vec3(3.f, 2.f, 3.f));
    ASSERT_TRUE(world->Build());
    const NavMesh& mesh = world->Mesh();

    // The probes are at the middle of each object's footprint. An obstacle cuts the floor away
    // there, while an object that is left out leaves the floor whole beneath it.
    EXPECT_FALSE(mesh.IsOnMesh(Vec3(-5.f, 0.f, -5.f))) << "crate";
    EXPECT_FALSE(mesh.IsOnMesh(Vec3(-5.f, 1.f, -5.f))) << "crate top";
    EXPECT_FALSE(mesh.IsOnMesh(Vec3(5.f, 0.f, -5.f))) << "ball";
    EXPECT_TRUE(mesh.IsOnMesh(Vec3(-5.f, 0.f, 5.f))) << "trigger";
    EXPECT_TRUE(mesh.IsOnMesh(Vec3(5.f, 0.f, 5.f))) << "rigid body";
    EXPECT_TRUE(mesh.IsOnMesh(Vec3(0.f, 0.f, 5.f))) << "ignored";
    EXPECT_TRUE(mesh.IsOnMesh(Vec3(0.f, 0.f, -5.f))) << "agent";
    EXPECT_TRUE(mesh.IsOnMesh(Vec3(-5.f, 0.3f, 0.f))) << "step top";
    // The block reaches from y = 0 to 2, so this is exactly its top face; being flat does not make
    // it walkable without the tag or a NavSurface.
    EXPECT_FALSE(mesh.IsOnMesh(Vec3(5.f, 2.f, 0.f))) << "block top";
    EXPECT_FALSE(mesh.IsOnMesh(Vec3(5.f, 0.f, 0.f))) << "under the block";
}

TEST_F(NavTest, NothingWalkableBuildsNoMesh) {
    Box("crate", Vec3(0.f), Vec3(2.f));  // untagged: an obstacle only
    // Has to exist before Build runs in order to catch its message.
    LogCapture log;
    EXPECT_FALSE(world->Build());
    EXPECT_FALSE(world->Mesh().IsBuilt());
    EXPECT_TRUE(log.Contains("nothing walkable"));
    std::vector<Vec3> corners;
    // Queries on a mesh that was never built simply return false.
    EXPECT_FALSE(world->Mesh().CalculatePath(Vec3(0.f), Vec3(1.f), corners));
    EXPECT_FALSE(world->Mesh().IsOnMesh(Vec3(0.f)));
    Vec3 out;
    EXPECT_FALSE(world->Mesh().SamplePosition(Vec3(0.f), 5.f, out));
}

TEST_F(NavTest, RebuildingFollowsTheLevel) {
    Floor();
    GameObject* wall = Wall();
    ASSERT_TRUE(world->Build());
    // Kept from the first build, since a changed revision is how users of the mesh can tell that
    // it was replaced.
    uint32_t revision = world->Mesh().Revision();
    std::vector<Vec3> corners;
    ASSERT_TRUE(world->Mesh().CalculatePath(Vec3(0.f, 0.f, -5.f), Vec3(0.f, 0.f, 5.f), corners));
    EXPECT_GE(corners.size(), 3u);

    scene->Destroy(wall);
    // A frame passes between Destroy and Build, so the new mesh is made from the floor alone.
    Step();
    ASSERT_TRUE(world->Build());
    // Only a difference is checked, not that the number grows.
    EXPECT_NE(world->Mesh().Revision(), revision);
    ASSERT_TRUE(world->Mesh().CalculatePath(Vec3(0.f, 0.f, -5.f), Vec3(0.f, 0.f, 5.f), corners));
    EXPECT_EQ(corners.size(), 2u);
    // The origin was inside the wall and is open floor now.
    EXPECT_TRUE(world->Mesh().IsOnMesh(Vec3(0.f)));
}

TEST_F(NavTest, OneWorldPerScene) {
    EXPECT_EQ(NavWorld::For(*scene), world);
    // Attaching again returns the existing world instead of adding a second one.
    EXPECT_EQ(NavWorld::Attach(*scene), world);
    Scene other("other");
    // For only looks a world up; it does not create one for a scene without it.
    EXPECT_EQ(NavWorld::For(other), nullptr);
    NavWorld* second = NavWorld::Attach(other);
    EXPECT_NE(second, world);
    EXPECT_EQ(NavWorld::For(other), second);
    // Loading another level keeps the world (its object is persistent).
    scene->Unload();
    EXPECT_EQ(NavWorld::For(*scene), world);
}

}  // namespace nav_test
