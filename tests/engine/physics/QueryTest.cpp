/*
 * Checks raycasts and sphere overlaps against a small fixed row of colliders on the x axis: which
 * one is reported, at what distance, and in what order. The fixture steps once after placing the
 * row, and the tests then vary layer masks, trigger filtering and reach. Some colliders are added,
 * moved or deactivated after a step, to show that queries answer for the present state and not for
 * that of the last step.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Creation order differs on purpose from the order along x, which is trigger, box, sphere,
        // capsule. A result sorted by distance therefore cannot pass for one sorted by serial.
        sphere = Object("sphere", Vec3(5.f, 0.f, 0.f))->AddComponent<SphereCollider>(1.f);
        box = Object("box", Vec3(3.f, 0.f, 0.f))->AddComponent<BoxCollider>(Vec3(1.f));
        box->gameObject().layer = 4;
        capsule = Object("capsule", Vec3(8.f, 0.f, 0.f))->AddComponent<CapsuleCollider>(0.5f, 3.f);
        trigger = Object("trigger", Vec3(1.f, 0.f, 0.f))->AddComponent<SphereCollider>(0.5f, true);
        Step();
    }
    SphereCollider* sphere;
    BoxCollider* box;
    CapsuleCollider* capsule;
    SphereCollider* trigger;
};

TEST_F(QueryTest, RaycastReturnsTheNearestHit) {
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        Collider* expected;
        // In world units, whatever the length of the direction: the first case passes (2, 0, 0)
        // and still expects 2.5, the box centre at 3 less its half size 0.5.
        float distance;
        Vec3 normal;
    };
    const uint32_t noBoxLayer = ~(1u << 4);
    // The ray that starts at the sphere's centre skips that sphere and meets the capsule at 8 -
    // 0.5 = 7.5, which is 2.5 away. From above, the capsule's height of 3 includes its caps, so
    // its top is at 1.5 and the distance is 10 - 1.5 = 8.5.
    const Case cases[] = {
        {"nearest solid", Vec3(0.f), Vec3(2.f, 0.f, 0.f), 100.f, PhysicsWorld::kAllLayers, false,
         box, 2.5f, Vec3(-1.f, 0.f, 0.f)},
        {"with triggers", Vec3(0.f), Vec3(1.f, 0.f, 0.f), 100.f, PhysicsWorld::kAllLayers, true,
         trigger, 0.5f, Vec3(-1.f, 0.f, 0.f)},
        {"layer masked", Vec3(0.f), Vec3(1.f, 0.f, 0.f), 100.f, noBoxLayer, false, sphere, 4.f,
         Vec3(-1.f, 0.f, 0.f)},
        {"too short", Vec3(0.f), Vec3(1.f, 0.f, 0.f), 2.4f, PhysicsWorld::kAllLayers, false,
         nullptr, 0.f, Vec3(0.f)},
        {"from inside the sphere", Vec3(5.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), 100.f,
         PhysicsWorld::kAllLayers, false, capsule, 2.5f, Vec3(-1.f, 0.f, 0.f)},
        {"capsule from above", Vec3(8.f, 10.f, 0.f), Vec3(0.f, -1.f, 0.f), 100.f,
         PhysicsWorld::kAllLayers, false, capsule, 8.5f, Vec3(0.f, 1.f, 0.f)},
        {"miss", Vec3(0.f, 5.f, 0.f), Vec3(1.f, 0.f, 0.f), 100.f, PhysicsWorld::kAllLayers, true,
         nullptr, 0.f, Vec3(0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = world->Raycast(c.origin, c.direction, c.maxDistance, hit, c.mask, c.triggers);
        // Past this check, a ray without a hit is known to be an expected miss, so its hit fields
        // are not examined.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 1e-4f);
        Vec3 dir = glm::normalize(c.direction);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + dir * c.distance)), 0.f, 1e-4f);
    }
}

TEST_F(QueryTest, QueriesSeeCollidersThatMovedOrJoinedThisFrame) {
    RaycastHit hit;
    // Joined after the step: not in the grid yet, still found.
    SphereCollider* late = Object("late", Vec3(0.f, 0.f, 5.f))->AddComponent<SphereCollider>(1.f);
    ASSERT_TRUE(world->Raycast(Vec3(0.f), Vec3(0.f, 0.f, 1.f), 100.f, hit));
    EXPECT_EQ(hit.collider, late);
    std::vector<Collider*> found;
    EXPECT_EQ(world->OverlapSphere(Vec3(0.f, 0.f, 4.f), 0.5f, found), 1);
    EXPECT_EQ(found, (std::vector<Collider*>{late}));

    // A mover that walked since the step is found where it is now.
    GameObject* hero = Object("hero", Vec3(0.f, 0.f, -10.f));
    auto* mover = hero->AddComponent<CharacterMover>();
    Step();
    mover->Move(Vec3(0.f, 0.f, 2.f));
    // The list still holds the collider from the previous query. A count of 1 with the mover in
    // front shows that old results are replaced, not appended to.
    EXPECT_EQ(world->OverlapSphere(Vec3(0.f, 0.f, -8.f), 0.3f, found), 1);
    EXPECT_EQ(found.front(), mover);
}

TEST_F(QueryTest, OverlapSphereFiltersAndOrdersBySerial) {
    std::vector<Collider*> found;
    // The query spans x from -7 to 13 and so covers the whole row. With the defaults, triggers are
    // included.
    EXPECT_EQ(world->OverlapSphere(Vec3(3.f, 0.f, 0.f), 10.f, found), 4);
    EXPECT_EQ(found, (std::vector<Collider*>{sphere, box, capsule, trigger}));
    world->OverlapSphere(Vec3(3.f, 0.f, 0.f), 10.f, found, PhysicsWorld::kAllLayers, false);
    EXPECT_EQ(found, (std::vector<Collider*>{sphere, box, capsule}));
    world->OverlapSphere(Vec3(3.f, 0.f, 0.f), 10.f, found, ~(1u << 4));
    EXPECT_EQ(found, (std::vector<Collider*>{sphere, capsule, trigger}));
    // Touching the box's face from outside (not overlapping), then just inside.
    EXPECT_EQ(world->OverlapSphere(Vec3(3.f, 0.f, -1.5f), 0.99f, found), 0);
    // The box's near face is at z = -0.5, exactly 1 from the query centre, so 0.99 falls short and
    // 1.01 reaches it.
    EXPECT_EQ(world->OverlapSphere(Vec3(3.f, 0.f, -1.5f), 1.01f, found), 1);
    // No step follows, so deactivating the object must take effect at once: the same query that
    // just found the box now finds nothing.
    box->gameObject().SetActive(false);
    EXPECT_EQ(world->OverlapSphere(Vec3(3.f, 0.f, -1.5f), 1.01f, found), 0);
}

}  // namespace
}  // namespace physics_test
