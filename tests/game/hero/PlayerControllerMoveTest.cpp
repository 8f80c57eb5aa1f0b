/*
 * Checks how stick input, camera direction, gravity and control flags become the hero's movement,
 * facing and animation state. Tests set the joystick, advance fixed frames and compare position,
 * yaw and speed with values worked out by hand. Most begin with PrepareAndLand so that falling
 * does not disturb the measurement, while those about falling start in the air on purpose. Frame
 * counts matter, because one frame is 1/60 s and several expected values are multiples of it.
 */
#include <cmath>

#include "HeroFixture.h"

namespace hero_test {
namespace {

using PlayerControllerMoveTest = HeroTest;

// Angle about the vertical in degrees, from -180 to 180: +z gives 0 and +x gives 90. The arguments
// are x then z, so the result agrees with the yaw passed to SetEulerAngles.
float Yaw(const Vec3& forward) {
    return glm::degrees(std::atan2(forward.x, forward.z));
}

TEST_F(PlayerControllerMoveTest, RunsAtTheSpeedOfTheBoughtLevelInEveryDirection) {
    struct Case {
        const char* name;
        Vec2 stick;
        float cameraYaw;
        Vec3 expectedDirection;
    };
    // A full diagonal push has length 1.41 but is expected to give length 1, or 0.707 per axis, so
    // diagonals are no faster. Half deflection is expected to stay at 0.5, so short inputs are not
    // stretched to full speed.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"right", Vec2(1.f, 0.f), 0.f, Vec3(1.f, 0.f, 0.f)},
        {"forward", Vec2(0.f, 1.f), 0.f, Vec3(0.f, 0.f, 1.f)},
        {"full diagonal", Vec2(1.f, 1.f), 0.f, Vec3(d, 0.f, d)},
        {"back left", Vec2(-1.f, -1.f), 0.f, Vec3(-d, 0.f, -d)},
        {"half deflection", Vec2(0.5f, 0.f), 0.f, Vec3(0.5f, 0.f, 0.f)},
        // A camera turned to look along +x: pushing forward runs along +x, right along -z.
        {"turned camera forward", Vec2(0.f, 1.f), 90.f, Vec3(1.f, 0.f, 0.f)},
        {"turned camera right", Vec2(1.f, 0.f), 90.f, Vec3(0.f, 0.f, -1.f)},
    };
    SetSpeedLevel(5);
    const float speed = SpeedAt(5);
    // Pins the helper to a literal, so the distances below do not rest on SpeedAt alone.
    ASSERT_NEAR(speed, 6.4f, 1e-4f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().SetEulerAngles(Vec3(45.f, c.cameraYaw, 0.f));
        hero->transform().SetPosition(Vec3(0.f));
        PrepareAndLand();
        EXPECT_FLOAT_EQ(controller->baseSpeed, speed);
        joystick->SetInput(c.stick);
        // The first frame with input is left out of the measurement, which starts from the
        // position after it.
        Step();
        const Vec3 start = HeroPosition();
        // 30 frames are half a second, hence the factor 0.5 below: at speed 6.4 a full push covers
        // 3.2 and a half push 1.6.
        Step(30);
        const Vec3 moved = HeroPosition() - start;
        EXPECT_NEAR(moved.x, c.expectedDirection.x * speed * 0.5f, 0.02f);
        EXPECT_NEAR(moved.z, c.expectedDirection.z * speed * 0.5f, 0.02f);
        EXPECT_NEAR(moved.y, 0.f, 1e-3f);
        EXPECT_NEAR(controller->MoveSpeed(), glm::length(c.expectedDirection) * speed, 0.01f);
        // Lets the hero come to rest, so the next case does not start with this one's input.
        joystick->Release();
        Step(5);
    }
}

TEST_F(PlayerControllerMoveTest, FallsUnderGravityUntilGroundedAndKeepsItsFacing) {
    hero->transform().SetPosition(Vec3(0.f, 3.f, 0.f));
    hero->transform().SetEulerAngles(Vec3(0.f, 30.f, 0.f));
    controller->PrepareToLevel();
    Step();
    // Free fall: the falling speed grows by g x dt every frame.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_FALSE(controller->groundedPlayer);
    // One step before the loop and ten in it make 11 frames of gravity: 9.81 / 60 x 11 is about
    // 1.8 downwards.
    EXPECT_NEAR(controller->playerVelocity.y, -9.81f * kDt * 11.f, 1e-3f);
    EXPECT_LT(HeroPosition().y, 3.f);
    Step(60);
    EXPECT_TRUE(controller->groundedPlayer);
    EXPECT_NEAR(HeroPosition().y, 0.f, 0.01f);
    // Grounded, the falling speed goes back to 0 every frame before gravity is added again.
    for (int i = 0; i < 10; ++i) {
        Step();
        ASSERT_TRUE(controller->groundedPlayer);
        // One frame of gravity, about -0.16, is what remains after the reset. A larger value would
        // mean that speed piles up while standing.
        ASSERT_NEAR(controller->playerVelocity.y, -9.81f * kDt, 1e-5f);
    }
    EXPECT_NEAR(HeroPosition().y, 0.f, 0.01f);
    // Without stick input there is no direction to turn to, so the initial yaw of 30 must survive
    // the fall and the landing.
    EXPECT_NEAR(Yaw(hero->transform().forward()), 30.f, 1e-3f);
    EXPECT_FLOAT_EQ(controller->MoveSpeed(), 0.f);
}

TEST_F(PlayerControllerMoveTest, TurnsGraduallyTowardsTheStickAndStaysTurnedWhenReleased) {
    PrepareAndLand();
    ASSERT_NEAR(Yaw(hero->transform().forward()), 0.f, 1e-3f);
    joystick->SetInput(Vec2(1.f, 0.f));
    Step();
    const float firstFrame = Yaw(hero->transform().forward());
    // The bounds rule out both no turn at all and a snap to 90 degrees in one frame, without
    // fixing the turning rate.
    EXPECT_GT(firstFrame, 1.f);
    EXPECT_LT(firstFrame, 89.f);
    Step(30);
    EXPECT_NEAR(Yaw(hero->transform().forward()), 90.f, 0.5f);
    EXPECT_NEAR(hero->transform().up().y, 1.f, 1e-4f);  // turns about the vertical only
    joystick->Release();
    Step(30);
    // A released stick must not be read as a direction, which would turn the hero back to yaw 0.
    EXPECT_NEAR(Yaw(hero->transform().forward()), 90.f, 0.5f);
}

TEST_F(PlayerControllerMoveTest, MoveStateFollowsMovement) {
    PrepareAndLand();
    EXPECT_FLOAT_EQ(animation->CurrencyMoveState(), 0.f);
    joystick->SetInput(Vec2(0.f, 1.f));
    Step();
    // One frame of motion: the state moves by dt x 30 = half way to 1.
    EXPECT_NEAR(animation->CurrencyMoveState(), 0.5f, 1e-4f);
    // At half a unit per frame 1 is reached on the second frame, so the remaining frames show that
    // the state stops there and does not overshoot.
    Step(20);
    EXPECT_NEAR(animation->CurrencyMoveState(), 1.f, 1e-4f);
    joystick->Release();
    Step(20);
    EXPECT_NEAR(animation->CurrencyMoveState(), 0.f, 1e-4f);
}

TEST_F(PlayerControllerMoveTest, DizzedHeroIgnoresTheStickButStillFalls) {
    hero->transform().SetPosition(Vec3(2.f, 2.f, 3.f));
    controller->PrepareToLevel();
    controller->isDizzed = true;
    joystick->SetInput(Vec2(1.f, 1.f));
    // Falling from height 2 takes about 0.64 s, so one second is enough to reach the floor while x
    // and z stay put.
    Step(60);
    EXPECT_NEAR(HeroPosition().x, 2.f, 1e-4f);
    EXPECT_NEAR(HeroPosition().z, 3.f, 1e-4f);
    EXPECT_NEAR(HeroPosition().y, 0.f, 0.01f);
    EXPECT_NEAR(Yaw(hero->transform().forward()), 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(controller->horizontal, 0.f);
    EXPECT_FLOAT_EQ(controller->vertical, 0.f);
}

// Either flag of SetActiveControl being false is enough to hold the hero, even with the stick
// pushed. EndAttack then restores both, and the input still held moves him again.
TEST_F(PlayerControllerMoveTest, NoMovementWithoutControlOrWhenDead) {
    PrepareAndLand();
    const Vec3 start = HeroPosition();
    joystick->SetInput(Vec2(1.f, 0.f));
    controller->SetActiveControl(false, true);
    Step(10);
    EXPECT_EQ(HeroPosition(), start);
    controller->SetActiveControl(true, false);
    Step(10);
    EXPECT_EQ(HeroPosition(), start);
    controller->EndAttack();
    EXPECT_TRUE(controller->IsMove);
    EXPECT_TRUE(mover->enabled());
    Step(10);
    EXPECT_GT(HeroPosition().x, start.x + 0.5f);
}

TEST_F(PlayerControllerMoveTest, ExposesTheMoverShape) {
    // Set on the mover and read through the controller, which has to report the mover's current
    // shape.
    mover->radius = 0.4f;
    EXPECT_FLOAT_EQ(controller->CollisionRadius(), 0.4f);
    EXPECT_EQ(controller->CollisionOffset(), Vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(controller->Transform(), &hero->transform());
    EXPECT_EQ(controller->Team(), TeamType::Union);
    EXPECT_EQ(controller->HeroStats(), stats);
}

}  // namespace
}  // namespace hero_test
