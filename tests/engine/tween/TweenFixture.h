#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"

// A fresh scene stepped at a fixed 1/60 s; every static (tweens, clock, random) reset.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override { engine::Statics::ResetAll(); }
    void TearDown() override { engine::Statics::ResetAll(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Frame() {
        scene.Step(kDt);
        ++frame;
    }
    // Steps until `done` holds (checked after every frame); returns the frame number, or -1.
    int FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done())
                return frame;
        }
        return -1;
    }
    engine::GameObject* Object(const char* name = "object") { return scene.CreateGameObject(name); }

    engine::Scene scene;
    int frame = 0;
};
