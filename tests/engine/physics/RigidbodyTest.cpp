/*
 * Builds bodies in the fixture's scene, advances them with Step and checks the velocities and
 * transforms that come out: falling, landing, bouncing, forces, kinematic switching, sleep, and
 * joining or leaving the world. The expected numbers rest on a step of 1/60 s while
 * Clock::timeScale is 1, so Step(60) is one second of game time. Tests write the body's fields
 * directly or call AddForce and AddTorque, step, then read the same body back. Clock::timeScale is
 * shared beyond a single body, so a test that stops time also starts it again.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // The collider goes on before the body, and mass, gravity and drag keep their defaults unless
    // a test changes them. The caller gets a plain pointer to a component of the new object and
    // must not use it once that object is destroyed.
    Rigidbody* DynamicSphere(const Vec3& position, float radius = 0.5f) {
        GameObject* go = Object("ball", position);
        go->AddComponent<SphereCollider>(radius);
        return go->AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsUnderGravity) {
    Rigidbody* body = DynamicSphere(Vec3(0.f, 100.f, 0.f));
    Step(60);
    EXPECT_NEAR(body->velocity.y, -9.81f, 1e-3f);
    // Summing 60 discrete steps misses the exact 4.905 by about 0.082, half a step's worth of the
    // final speed, so the tolerance has to be as wide as 0.1.
    EXPECT_NEAR(body->transform().position().y, 100.f - 0.5f * 9.81f, 0.1f);
    body->useGravity = false;
    float vy = body->velocity.y;
    Step(10);
    EXPECT_FLOAT_EQ(body->velocity.y, vy);
}

// Dropped things land, stop bouncing and rest on what is under them.
TEST_F(RigidbodyTest, LandsAndComesToRest) {
    struct Case {
        const char* name;
        bool onBox;  // on top of a static box 2 units high instead of the floor
        int shape;   // 0 sphere, 1 tilted cube, 2 capsule
        // Allowed height of the object's centre once at rest. A sphere of radius 0.5 rests at 0.5
        // on the floor and 2.5 on the box; the capsule's range is wide because it may end up lying
        // on its side, with its centre near its radius of 0.3.
        float restMin, restMax;
    };
    const Case cases[] = {
        {"sphere on floor", false, 0, 0.49f, 0.51f},
        {"tilted cube on floor", false, 1, 0.47f, 0.53f},
        {"capsule on floor", false, 2, 0.28f, 1.02f},
        {"sphere on box", true, 0, 2.49f, 2.51f},
        {"tilted cube on box", true, 1, 2.47f, 2.53f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty scene, or the previous thing would lie where the next
        // one lands. The world belongs to a scene, so it is attached again after the scene is
        // replaced and before anything is built.
        Statics::ResetAll();
        scene = std::make_unique<Scene>();
        world = PhysicsWorld::Attach(*scene);
        Floor();
        if (c.onBox)
            StaticBox("pedestal", Vec3(0.f, 1.f, 0.f), Vec3(5.f, 2.f, 5.f));
        GameObject* go = Object("thing", Vec3(0.2f, 5.f, 0.1f));
        if (c.shape == 0)
            go->AddComponent<SphereCollider>(0.5f);
        if (c.shape == 1) {
            go->AddComponent<BoxCollider>(Vec3(1.f));
            go->transform().SetEulerAngles(Vec3(20.f, 30.f, 10.f));
        }
        if (c.shape == 2)
            go->AddComponent<CapsuleCollider>(0.3f, 1.6f);
        auto* body = go->AddComponent<Rigidbody>();
        // Five seconds: the fall itself takes about one, the rest is for bouncing, tipping over
        // and falling asleep.
        Step(300);
        float y = go->transform().position().y;
        EXPECT_GE(y, c.restMin);
        EXPECT_LE(y, c.restMax);
        EXPECT_LT(glm::length(body->velocity), 0.05f);
        EXPECT_TRUE(body->IsSleeping());
        Vec3 rested = go->transform().position();
        // One more second at rest must not let the body creep, which a height check alone would
        // not show.
        Step(60);
        EXPECT_LT(glm::length(go->transform().position() - rested), 1e-4f);
    }
}

TEST_F(RigidbodyTest, ThrownAtAWallBouncesBackAndSettlesOnTheFloor) {
    Floor();
    StaticBox("wall", Vec3(5.f, 2.f, 0.f), Vec3(1.f, 4.f, 10.f));  // faces x = 4.5
    Rigidbody* body = DynamicSphere(Vec3(0.f, 1.f, 0.f));
    body->velocity = Vec3(12.f, 2.f, 0.f);
    float maxX = 0.f;
    for (int i = 0; i < 400; ++i) {
        Step();
        // The furthest point is recorded at each step because the final position cannot tell
        // whether the ball sank into the wall on the way.
        maxX = std::max(maxX, body->transform().position().x);
    }
    // The wall's face at 4.5 less the radius 0.5 leaves the centre at most 4.0; 0.05 of
    // penetration is tolerated.
    EXPECT_LE(maxX, 4.0f + 0.05f);
    EXPECT_LT(body->transform().position().x, 4.0f);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(body->IsSleeping());
}

TEST_F(RigidbodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        // Velocity right after AddForce. The first two modes act at once, Impulse divided by mass
        // (6 / 2 = 3) and VelocityChange not; the other two wait for the step and are scaled by
        // its 1/60 s, giving 6 / 2 / 60 = 0.05 for Force and 6 / 60 = 0.1 for Acceleration.
        Vec3 expectedBeforeStep;
        Vec3 expectedAfterStep;
    };
    // mass 2, push (0, 0, 6), gravity off
    const Case cases[] = {
        {ForceMode::Impulse, Vec3(0.f, 0.f, 3.f), Vec3(0.f, 0.f, 3.f)},
        {ForceMode::VelocityChange, Vec3(0.f, 0.f, 6.f), Vec3(0.f, 0.f, 6.f)},
        {ForceMode::Force, Vec3(0.f), Vec3(0.f, 0.f, 3.f / 60.f)},
        {ForceMode::Acceleration, Vec3(0.f), Vec3(0.f, 0.f, 6.f / 60.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = DynamicSphere(Vec3(0.f, 50.f, 0.f));
        body->mass = 2.f;
        body->useGravity = false;
        body->AddForce(Vec3(0.f, 0.f, 6.f), c.mode);
        EXPECT_NEAR(glm::length(body->velocity - c.expectedBeforeStep), 0.f, 1e-5f);
        Step();
        EXPECT_NEAR(glm::length(body->velocity - c.expectedAfterStep), 0.f, 1e-5f);
        Step();  // a force lasts one step
        EXPECT_NEAR(glm::length(body->velocity - c.expectedAfterStep), 0.f, 1e-5f);
        Object::Destroy(&body->gameObject());
    }
}

TEST_F(RigidbodyTest, TorqueImpulseSpinsTheBody) {
    Rigidbody* body = DynamicSphere(Vec3(0.f, 50.f, 0.f));
    body->useGravity = false;
    body->AddTorque(Vec3(0.f, 1.f, 0.f), ForceMode::Impulse);
    // A unit impulse about y changes the spin by exactly the inverse inertia, read before any step
    // so that drag has not acted yet.
    EXPECT_NEAR(body->angularVelocity.y, body->inverseInertia(), 1e-5f);
    Quat before = body->transform().rotation();
    Step(10);
    EXPECT_GT(QuatAngle(before, body->transform().rotation()), 1.f);
    EXPECT_NEAR(body->angularVelocity.x, 0.f, 1e-6f);
    EXPECT_LT(body->angularVelocity.y, body->inverseInertia());  // angular drag
}

TEST_F(RigidbodyTest, KinematicSwitchStopsAndResumesIntegration) {
    Rigidbody* body = DynamicSphere(Vec3(0.f, 10.f, 0.f));
    body->isKinematic = true;
    body->AddForce(Vec3(0.f, 0.f, 5.f), ForceMode::Impulse);  // ignored while kinematic
    Step(30);
    EXPECT_EQ(body->transform().position(), Vec3(0.f, 10.f, 0.f));
    EXPECT_EQ(body->velocity, Vec3(0.f));

    body->isKinematic = false;
    body->AddForce(Vec3(0.f, 0.f, 5.f), ForceMode::Impulse);
    Step(30);
    // Half a second of falling from rest drops the body about 1.27, from 10 to roughly 8.73.
    Vec3 moving = body->transform().position();
    EXPECT_LT(moving.y, 9.f);
    EXPECT_GT(moving.z, 2.f);

    body->isKinematic = true;  // caught mid-fall: stays where its transform puts it
    Step(10);
    EXPECT_EQ(body->transform().position(), moving);
    body->transform().SetPosition(Vec3(3.f, 20.f, 0.f));
    Step(5);
    EXPECT_EQ(body->transform().position(), Vec3(3.f, 20.f, 0.f));

    body->isKinematic = false;  // released: starts from rest, not with the old speed
    Step();
    // One step of gravity from rest gives about -0.16; the speed from the earlier half-second fall
    // would have been near -4.9.
    EXPECT_NEAR(body->velocity.y, -9.81f / 60.f, 1e-4f);
    EXPECT_EQ(body->velocity.z, 0.f);
}

TEST_F(RigidbodyTest, SleepingBodyWakesWhenItsSupportGoes) {
    GameObject* floor = Floor();
    // The centre starts one radius above the floor, so the ball is already in contact and can fall
    // asleep within a second.
    Rigidbody* body = DynamicSphere(Vec3(0.f, 0.5f, 0.f));
    Step(60);
    ASSERT_TRUE(body->IsSleeping());
    // Nothing is called on the ball itself: losing the support alone has to wake it. Passing y = 0
    // takes about 19 steps of free fall, so 30 leave some room for waking.
    floor->SetActive(false);
    Step(30);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(body->transform().position().y, 0.f);
}

TEST_F(RigidbodyTest, SleepingBodyWakesWhenPushed) {
    Floor();
    Rigidbody* body = DynamicSphere(Vec3(0.f, 0.5f, 0.f));
    Step(60);
    ASSERT_TRUE(body->IsSleeping());
    // A plain write to the field, not AddForce, so the sleeping body has to notice the changed
    // velocity by itself. Unhindered it would cover 2 * 10 / 60 = 0.33; the bound of 0.2 leaves
    // room for friction.
    body->velocity = Vec3(2.f, 0.f, 0.f);
    Step(10);
    EXPECT_GT(body->transform().position().x, 0.2f);
}

TEST_F(RigidbodyTest, TimeScaleZeroFreezesBodies) {
    Rigidbody* body = DynamicSphere(Vec3(0.f, 10.f, 0.f));
    Clock::timeScale = 0.f;
    Step(30);
    EXPECT_EQ(body->transform().position(), Vec3(0.f, 10.f, 0.f));
    // Set back for whatever runs next. The check above is an EXPECT, so a failure there still
    // reaches this line.
    Clock::timeScale = 1.f;
}

// Bodies that leave keep their places open until the next integration; many coming and going
// while time stands still (no integration at all) must neither lose a body that stays nor keep
// integrating one that left.
TEST_F(RigidbodyTest, BodiesComingAndGoingBetweenStepsAreIntegratedExactlyWhileInTheWorld) {
    Rigidbody* gone = DynamicSphere(Vec3(-3.f, 50.f, 0.f));
    std::vector<Rigidbody*> stay;
    for (int i = 0; i < 4; ++i)
        stay.push_back(DynamicSphere(Vec3(static_cast<float>(i) * 3.f, 50.f, 0.f)));
    Clock::timeScale = 0.f;
    gone->SetEnabled(false);  // the first place opens: those after it move up later
    // Each passing body is only disabled, not destroyed, and starts well away from the others so
    // that contacts cannot disturb the result.
    for (int round = 0; round < 20; ++round) {
        Rigidbody* passing = DynamicSphere(Vec3(0.f, 80.f, 9.f));
        Step();
        passing->SetEnabled(false);
    }
    stay[1]->SetEnabled(false);
    stay[1]->SetEnabled(true);  // joins again, now last in the order of steps
    EXPECT_EQ(world->BodyCount(), 4);
    Clock::timeScale = 1.f;
    Step(30);
    EXPECT_EQ(world->BodyCount(), 4);
    // Each integrated once per step: all four fell alike.
    EXPECT_LT(stay[0]->transform().position().y, 49.f);
    // Exact equality is intended: the same steps from the same height give the same floats, while
    // a body skipped or integrated twice in a step would end at another height.
    for (Rigidbody* body : stay)
        EXPECT_EQ(body->transform().position().y, stay[0]->transform().position().y);
    EXPECT_EQ(gone->transform().position().y, 50.f);
    EXPECT_EQ(gone->velocity, Vec3(0.f));
}

}  // namespace
}  // namespace physics_test
