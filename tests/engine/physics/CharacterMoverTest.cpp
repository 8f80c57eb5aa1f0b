#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A hero-like mover: feet at the transform, 2 units tall, radius 0.5.
class CharacterMoverTest : public PhysicsTest {
protected:
    CharacterMover* Hero(const Vec3& feet) {
        GameObject* go = Object("hero", feet, "Player");
        auto* mover = go->AddComponent<CharacterMover>();
        mover->center = Vec3(0.f, 1.f, 0.f);
        return mover;
    }
    // The hero's frame: a horizontal move, then gravity as a separate vertical move.
    void Walk(CharacterMover* mover, const Vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (mover->isGrounded() && fallSpeed < 0.f)
                fallSpeed = 0.f;
            mover->Move(velocity * kDt);
            fallSpeed += -9.81f * kDt;
            mover->Move(Vec3(0.f, fallSpeed * kDt, 0.f));
        }
    }
    float fallSpeed = 0.f;
};

TEST_F(CharacterMoverTest, FallsAndStandsOnTheFloorOrOnABox) {
    struct Case {
        const char* name;
        Vec3 start;
        float groundY;
    };
    const Case cases[] = {
        {"floor", Vec3(-5.f, 3.f, 0.f), 0.f},
        {"box top", Vec3(0.3f, 3.f, 0.f), 1.f},
    };
    Floor();
    StaticBox("crate", Vec3(0.f, 0.5f, 0.f), Vec3(2.f, 1.f, 2.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterMover* mover = Hero(c.start);
        fallSpeed = 0.f;
        Walk(mover, Vec3(0.f), 10);
        EXPECT_FALSE(mover->isGrounded());
        Walk(mover, Vec3(0.f), 120);
        EXPECT_TRUE(mover->isGrounded());
        EXPECT_NEAR(mover->transform().position().y, c.groundY, 0.01f);
        // Grounded every frame while standing, and it does not sink.
        for (int i = 0; i < 30; ++i) {
            Walk(mover, Vec3(0.f), 1);
            ASSERT_TRUE(mover->isGrounded());
        }
        EXPECT_NEAR(mover->transform().position().y, c.groundY, 0.01f);
        Object::Destroy(&mover->gameObject());
        Step();
    }
}

TEST_F(CharacterMoverTest, SlidesAlongAWall) {
    Floor();
    StaticBox("wall", Vec3(0.f, 2.f, 2.f), Vec3(40.f, 4.f, 1.f));  // face at z = 1.5
    CharacterMover* mover = Hero(Vec3(0.f));
    Walk(mover, Vec3(0.f), 5);
    Walk(mover, Vec3(3.f, 0.f, 3.f), 60);  // diagonally into the wall for a second
    Vec3 p = mover->transform().position();
    EXPECT_NEAR(p.z, 1.0f, 0.03f);  // held at the wall
    EXPECT_GT(p.x, 2.5f);           // kept sliding along it
    EXPECT_TRUE(mover->isGrounded());
    // The last horizontal move reported the wall, and its velocity is along the wall.
    mover->Move(Vec3(3.f, 0.f, 3.f) * kDt);
    EXPECT_TRUE(HasFlag(mover->collisionFlags(), CollisionFlags::Sides));
    EXPECT_NEAR(mover->velocity().z, 0.f, 0.2f);
    EXPECT_NEAR(mover->velocity().x, 3.f, 0.2f);
}

TEST_F(CharacterMoverTest, ClimbsLedgesUpToTheStepOffset) {
    struct Case {
        float radius, stepOffset, ledge;
        bool climbs;
    };
    const Case cases[] = {
        {0.5f, 0.3f, 0.2f, true},
        {0.5f, 0.3f, 0.29f, true},
        // Above the step offset but below the radius: the rounded bottom must not ride up.
        {0.5f, 0.3f, 0.4f, false},
        {0.5f, 0.3f, 0.6f, false},
        {0.5f, 0.3f, 1.5f, false},
        // A thin mover meets the ledge with the straight side of its capsule.
        {0.2f, 0.5f, 0.45f, true},
        {0.2f, 0.5f, 0.55f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " ledge " << c.ledge);
        Statics::ResetAll();
        scene = std::make_unique<Scene>();
        world = PhysicsWorld::Attach(*scene);
        Floor();
        StaticBox("ledge", Vec3(5.f, c.ledge * 0.5f, 0.f), Vec3(6.f, c.ledge, 6.f));
        CharacterMover* mover = Hero(Vec3(0.f));
        mover->radius = c.radius;
        mover->stepOffset = c.stepOffset;
        fallSpeed = 0.f;
        Walk(mover, Vec3(0.f), 5);
        Walk(mover, Vec3(4.f, 0.f, 0.f), 90);
        Vec3 p = mover->transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 3.f);
            EXPECT_NEAR(p.y, c.ledge, 0.02f);
        } else {
            EXPECT_NEAR(p.x, 2.f - c.radius, 0.05f);
            EXPECT_NEAR(p.y, 0.f, 0.02f);
        }
    }
}

TEST_F(CharacterMoverTest, WalksUpSlopesWithinTheSlopeLimit) {
    for (float degrees : {20.f, 40.f, 55.f, 70.f}) {
        SCOPED_TRACE(degrees);
        Statics::ResetAll();
        scene = std::make_unique<Scene>();
        world = PhysicsWorld::Attach(*scene);
        Floor();
        // A ramp rising towards +x from x = 2, tilted about z.
        float rad = glm::radians(degrees);
        GameObject* ramp = Object("ramp", Vec3(2.f + 5.f * std::cos(rad),
                                               5.f * std::sin(rad) - 0.5f * std::cos(rad), 0.f));
        ramp->transform().SetEulerAngles(Vec3(0.f, 0.f, degrees));
        ramp->AddComponent<BoxCollider>(Vec3(10.f, 1.f, 6.f));
        CharacterMover* mover = Hero(Vec3(0.f));
        fallSpeed = 0.f;
        Walk(mover, Vec3(0.f), 5);
        Walk(mover, Vec3(3.f, 0.f, 0.f), 120);
        float climbed = mover->transform().position().y;
        if (degrees < mover->slopeLimit) {
            EXPECT_GT(climbed, 1.f);
        } else {
            EXPECT_LT(climbed, 0.3f);
        }
    }
}

TEST_F(CharacterMoverTest, DisabledMoverStaysAndLeavesTheWorld) {
    Floor();
    CharacterMover* mover = Hero(Vec3(0.f));
    Step();
    mover->SetEnabled(false);
    EXPECT_FALSE(mover->InWorld());
    EXPECT_EQ(mover->Move(Vec3(1.f, 0.f, 0.f)), CollisionFlags::None);
    EXPECT_EQ(mover->transform().position(), Vec3(0.f));
    mover->SetEnabled(true);
    EXPECT_TRUE(mover->InWorld());
    mover->Move(Vec3(0.1f, 0.f, 0.f));
    EXPECT_NEAR(mover->transform().position().x, 0.1f, 1e-5f);
}

TEST_F(CharacterMoverTest, TeleportIsImmediateAndVelocityIsTheLastMove) {
    Floor();
    CharacterMover* mover = Hero(Vec3(0.f));
    Walk(mover, Vec3(0.f), 3);
    mover->transform().SetPosition(Vec3(30.f, 0.f, -20.f));
    Step();
    mover->Move(Vec3(0.05f, 0.f, 0.f));
    Vec3 p = mover->transform().position();
    EXPECT_NEAR(p.x, 30.05f, 1e-4f);
    EXPECT_NEAR(p.z, -20.f, 1e-4f);
    EXPECT_NEAR(mover->velocity().x, 0.05f * 60.f, 1e-2f);
    EXPECT_NEAR(glm::length(mover->velocity()), 3.f, 1e-2f);
}

TEST_F(CharacterMoverTest, TriggersAndBodiesDoNotBlock) {
    Floor();
    Object("zone", Vec3(1.f, 1.f, 0.f))->AddComponent<BoxCollider>(Vec3(1.f), true);
    KinematicSphere("ragdoll part", Vec3(2.f, 1.f, 0.f), 0.5f);
    CharacterMover* mover = Hero(Vec3(0.f));
    Walk(mover, Vec3(0.f), 3);
    Walk(mover, Vec3(3.f, 0.f, 0.f), 60);
    EXPECT_NEAR(mover->transform().position().x, 3.f, 0.06f);
}

// The mover meets the walls as they are at the move: a wall that gets a body between two steps
// stops blocking at once (the world's ownership is rebuilt only at the next step), and one
// whose body goes blocks again from the next step.
TEST_F(CharacterMoverTest, AWallThatGetsOrLosesABodyBetweenStepsCounts) {
    Floor();
    GameObject* wall = StaticBox("wall", Vec3(2.f, 1.f, 0.f), Vec3(1.f, 2.f, 6.f));  // face x=1.5
    CharacterMover* mover = Hero(Vec3(0.f));
    Walk(mover, Vec3(0.f), 3);
    mover->Move(Vec3(1.5f, 0.f, 0.f));
    EXPECT_NEAR(mover->transform().position().x, 1.f, 0.03f);  // held at the wall

    mover->transform().SetPosition(Vec3(0.f));
    auto* body = wall->AddComponent<Rigidbody>();
    body->isKinematic = true;
    mover->Move(Vec3(1.5f, 0.f, 0.f));
    EXPECT_NEAR(mover->transform().position().x, 1.5f, 1e-4f);  // a body's: walked through

    mover->transform().SetPosition(Vec3(0.f));
    Step();
    body->SetEnabled(false);
    Step();
    mover->Move(Vec3(1.5f, 0.f, 0.f));
    EXPECT_NEAR(mover->transform().position().x, 1.f, 0.03f);  // static again
}

}  // namespace
}  // namespace physics_test
