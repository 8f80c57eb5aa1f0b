/*
 * Drives the camera controller through its static actions in a small scene and checks what reaches
 * the virtual cameras and the rendering camera. A switch raises the priority of the chosen virtual
 * camera, the director takes the highest one as live on a later step, and the rendering camera is
 * moved to it, at once or over a blend. Some effects are visible as soon as the action returns,
 * others need a Step first, and the tests keep the two apart. Time advances in frames of a
 * sixtieth of a second.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraDirector.h"
#include "engine/render/VirtualCamera.h"
#include "engine/time/Clock.h"
#include "game/presentation/CineCameraController.h"

namespace {

using engine::Vec3;

// A rendering camera with its director, the game and battle virtual cameras, a target and the
// controller, built in one batch as content is.
class CineCameraControllerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("camera");
        engine::Scene::SetCurrent(scene.get());
        // The batch stays open until the settings, the noise and the shake profiles are filled in.
        // The controller takes its default noise from the game camera, so it must not read it
        // before "calm" is assigned.
        scene->BeginBatch();
        engine::GameObject* main = scene->CreateGameObject("Main Camera");
        camera = main->AddComponent<engine::Camera>();
        director = main->AddComponent<engine::CameraDirector>();
        engine::GameObject* cc = scene->CreateGameObject("CameraController");
        // The two cameras stand 300 apart on x, so the x of the view tells which one is live and
        // how far a blend has come.
        game = MakeVirtual(cc, "Game", Vec3(0.f, 20.f, -20.f));
        battle = MakeVirtual(cc, "Battle", Vec3(300.f, 16.f, -20.f));
        target = &scene->CreateGameObject("Hero")->transform();
        target->SetPosition(Vec3(5.f, 0.f, 5.f));
        controller = cc->AddComponent<CineCameraController>();
        controller->cameraSettings = {{CameraType::GameCamera, game},
                                      {CameraType::BattleCamera, battle}};
        game->noise = {"calm", 0.f, 0.25f};
        // InAim raises the amplitude to 1 and Damaged to 3, so the amplitude and the profile name
        // both show which shake is running.
        controller->shakeProfile = {{ShakeType::InAim, "aim", 1.f, 1.f},
                                    {ShakeType::Damaged, "hit", 3.f, 2.f}};
        scene->EndBatch();
        // One step lets the director choose its camera and move the view before a test reads them.
        Step();
    }
    // The scene is destroyed while it is still the current one and the statics are untouched, so
    // components can use both as they go.
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    // The camera hangs below the controller's object, and its place is given as a world position.
    engine::VirtualCamera* MakeVirtual(engine::GameObject* parent, const char* name, Vec3 at) {
        engine::GameObject* go = scene->CreateGameObject(name, &parent->transform());
        go->transform().SetPosition(at);
        return go->AddComponent<engine::VirtualCamera>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }
    // The added half rounds to the nearest frame, since a float product may land just below a
    // whole number: 0.55 s gives 33.5 and is cut to 33 frames.
    void StepSeconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }
    // Reads the rendering camera, not a virtual one, so it shows what the director has applied.
    Vec3 View() const { return camera->transform().position(); }

    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene;
    // The scene owns everything these pointers refer to, so they are dead once TearDown has reset
    // it.
    engine::Camera* camera = nullptr;
    engine::CameraDirector* director = nullptr;
    engine::VirtualCamera* game = nullptr;
    engine::VirtualCamera* battle = nullptr;
    engine::Transform* target = nullptr;
    CineCameraController* controller = nullptr;
};

TEST_F(CineCameraControllerTest, StartsOnTheGameCameraAndEverySwitchOutranksTheLast) {
    EXPECT_EQ(controller->CurrencyCamera(), camera);
    EXPECT_EQ(controller->Director(), director);
    // The start already counts as a switch and gives 2. Each later switch gives one more than the
    // last, 3, 4 and 5, so going back to an earlier camera still puts it on top.
    EXPECT_EQ(game->priority, 2);
    EXPECT_EQ(director->Live(), game);
    EXPECT_NEAR(View().x, 0.f, 1e-4f);
    EXPECT_EQ(controller->defaultNoiseSetting, "calm");
    EXPECT_EQ(controller->defaultFrequencyGain, 0.25f);

    // A blend of 0 cuts at once, and a null callback is allowed.
    CineCameraController::ChangeCameraAction.Invoke(CameraType::BattleCamera, 0.f, nullptr);
    EXPECT_EQ(battle->priority, 3);
    CineCameraController::ChangeCameraAction.Invoke(CameraType::GameCamera, 0.f, nullptr);
    EXPECT_EQ(game->priority, 4);
    CineCameraController::ChangeCameraAction.Invoke(CameraType::BattleCamera, 0.f, nullptr);
    EXPECT_EQ(battle->priority, 5);
    // The controller's camera type changes within the call; the director follows on the next step.
    EXPECT_EQ(controller->CurrencyCameraType(), CameraType::BattleCamera);
    Step();
    EXPECT_EQ(director->Live(), battle);
    EXPECT_NEAR(View().x, 300.f, 1e-3f);
}

TEST_F(CineCameraControllerTest, BlendsOverTheGivenTimeAndCallsBackAtItsEnd) {
    int called = 0;
    CineCameraController::ChangeCameraAction.Invoke(CameraType::BattleCamera, 1.f,
                                                    [&] { ++called; });
    StepSeconds(0.5f);
    EXPECT_TRUE(director->IsBlending());
    // The wide limits between 0 and 300 only ask that the view is under way, whatever the easing
    // curve.
    EXPECT_GT(View().x, 10.f);
    EXPECT_LT(View().x, 290.f);
    EXPECT_EQ(called, 0);
    // 30 and 33 frames make 63, just past the 60 of a blend lasting one second.
    StepSeconds(0.55f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(director->IsBlending());
    EXPECT_NEAR(View().x, 300.f, 1e-3f);

    // Blend 0: the callback comes on the next tween step.
    CineCameraController::ChangeCameraAction.Invoke(CameraType::GameCamera, 0.f, [&] { ++called; });
    // The callback must not run inside Invoke, even with nothing to blend.
    EXPECT_EQ(called, 1);
    Step();
    EXPECT_EQ(called, 2);
}

TEST_F(CineCameraControllerTest, TargetsPositionsSizesAndOffsets) {
    game->followOffset = Vec3(0.f, 10.f, -10.f);
    CineCameraController::ChangeCameraTargetAction.Invoke(CameraType::GameCamera, target,
                                                          FollowType::Follow);
    EXPECT_EQ(game->follow.Get(), target);
    EXPECT_EQ(game->lookAt.Get(), nullptr);
    Step();
    // The target at (5, 0, 5) plus the offset (0, 10, -10) gives (5, 10, -5), reached in one step
    // and so without any lag.
    EXPECT_NEAR(glm::length(View() - Vec3(5.f, 10.f, -5.f)), 0.f, 1e-3f);
    CineCameraController::ChangeCameraTargetAction.Invoke(CameraType::BattleCamera, target,
                                                          FollowType::LookAt);
    EXPECT_EQ(battle->follow.Get(), nullptr);
    EXPECT_EQ(battle->lookAt.Get(), target);

    CineCameraController::ChangeCameraPositionAction.Invoke(CameraType::BattleCamera,
                                                            Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(battle->transform().position(), Vec3(1.f, 2.f, 3.f));
    // The size is set on the virtual camera and reaches the rendering camera on a step, because
    // the game camera is live.
    CineCameraController::ChangeCameraOrphograhicSizeAction.Invoke(CameraType::GameCamera, 7.f);
    Step();
    EXPECT_EQ(camera->orthographicSize, 7.f);

    // A second offset change within the second runs on from where the first stood.
    CineCameraController::ChangeCameraOffsetAction.Invoke(CameraType::GameCamera,
                                                          Vec3(0.f, 30.f, -10.f));
    // Half a second into the run from y 10 to y 30 the offset must have left the start and not yet
    // be at the end.
    StepSeconds(0.5f);
    float midway = game->followOffset.y;
    EXPECT_GT(midway, 10.5f);
    EXPECT_LT(midway, 29.5f);
    CineCameraController::ChangeCameraOffsetAction.Invoke(CameraType::GameCamera,
                                                          Vec3(0.f, 0.f, -10.f));
    // One frame after turning round, y must be below midway but by less than 3. A jump to the old
    // goal of 30 would fail the first check, a restart from 10 the second. From 20, an even run to
    // 0 would lose about 0.33 in a frame.
    Step();
    EXPECT_LT(game->followOffset.y, midway);
    EXPECT_GT(game->followOffset.y, midway - 3.f);
    StepSeconds(1.05f);
    EXPECT_NEAR(game->followOffset.y, 0.f, 1e-3f);
}

TEST_F(CineCameraControllerTest, AMissingCameraIsReportedAndChangesNothing) {
    // Only the controller's entry goes; the virtual camera itself stays in the scene, so the test
    // can see that it was left alone.
    controller->cameraSettings.pop_back();  // no battle camera
    Vec3 before = battle->transform().position();
    CineCameraController::ChangeCameraTargetAction.Invoke(CameraType::BattleCamera, target,
                                                          FollowType::All);
    CineCameraController::ChangeCameraPositionAction.Invoke(CameraType::BattleCamera, Vec3(9.f));
    CineCameraController::ChangeCameraOrphograhicSizeAction.Invoke(CameraType::BattleCamera, 3.f);
    // One error for each of the three calls, and no other error in the log.
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              std::vector<std::string>(3, "Camera not find."));
    EXPECT_EQ(battle->follow.Get(), nullptr);
    EXPECT_EQ(battle->transform().position(), before);
    // 10 is the size a virtual camera starts with, as the fixture never sets one.
    EXPECT_EQ(battle->orthographicSize, 10.f);
}

TEST_F(CineCameraControllerTest, AShakeRunsInRealTimeAndASecondReplacesTheFirst) {
    engine::Clock::timeScale = 0.f;  // shakes are timed in real time
    CineCameraController::PlayShakeAction.Invoke(ShakeType::InAim, 1.f);
    EXPECT_EQ(game->noise.profile, "aim");
    StepSeconds(0.5f);
    // The second shake starts at 0.5 s, while the first would run until 1.0 s.
    CineCameraController::PlayShakeAction.Invoke(ShakeType::Damaged, 1.f);
    EXPECT_EQ(game->noise.amplitudeGain, 3.f);
    // At 1.2 s the first shake's end has passed. Had it still been active, it would have put
    // "calm" back over the running "hit".
    StepSeconds(0.7f);  // past the first shake's end: the second still runs
    EXPECT_EQ(game->noise.profile, "hit");
    // 1.1 s into the second shake the noise is back at the values stored at the start, not at
    // "aim", which was playing when the second one began.
    StepSeconds(0.4f);
    EXPECT_EQ(game->noise.profile, "calm");
    EXPECT_EQ(game->noise.amplitudeGain, 0.f);
    EXPECT_EQ(game->noise.frequencyGain, 0.25f);
    // The time scale is static, so it is put back before other tests run.
    engine::Clock::timeScale = 1.f;
}

}  // namespace
