#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/presentation/CineCameraController.h"
#include "support/SessionFixture.h"

namespace {

class HubFramingTest : public SessionFixture {};

// The window draws through the camera controller's rendering camera: on a 16:9 window the
// hero stands well inside the picture when play starts.
TEST_F(HubFramingTest, HeroIsInViewOnAWideWindow) {
    Begin();
    session->Start();
    RunUntil(7.0);
    auto* controller = session->World().FindObjectOfType<CineCameraController>();
    engine::Camera* camera = controller ? controller->CurrencyCamera() : engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->pixelWidth = 1280.f;
    camera->pixelHeight = 720.f;
    engine::GameObject* hero = session->World().Find("Hero");
    ASSERT_NE(hero, nullptr);
    // Feet and head, with a margin of a tenth of the window.
    for (float up : {0.f, 2.f}) {
        engine::Vec3 p = hero->transform().position() + engine::Vec3(0.f, up, 0.f);
        engine::Vec3 s = camera->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.f);
        EXPECT_GT(s.x, 128.f) << "at height " << up;
        EXPECT_LT(s.x, 1152.f) << "at height " << up;
        EXPECT_GT(s.y, 72.f) << "at height " << up;
        EXPECT_LT(s.y, 648.f) << "at height " << up;
    }
}

}  // namespace
