#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Clock.h"

namespace nav_test {

using namespace engine;

// A fresh scene with its navigation world, stepped at 1/60 s. The usual level: a 20 x 20 floor
// (top at y = 0, tagged "Ground") with a wall across its middle, x in [-6, 6], z in [-0.5, 0.5].
class NavTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        Statics::ResetAll();
        scene = std::make_unique<Scene>("nav");
        world = NavWorld::Attach(*scene);
    }
    void TearDown() override { scene.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }

    GameObject* Box(const std::string& name, const Vec3& center, const Vec3& size,
                    const std::string& tag = "Untagged") {
        GameObject* go = scene->CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(center);
        go->AddComponent<BoxCollider>(size);
        return go;
    }
    GameObject* Floor(float size = 20.f, const Vec3& at = Vec3(0.f)) {
        return Box("floor", at + Vec3(0.f, -0.5f, 0.f), Vec3(size, 1.f, size), "Ground");
    }
    GameObject* Wall() { return Box("wall", Vec3(0.f, 1.f, 0.f), Vec3(12.f, 2.f, 1.f)); }
    void Level() {
        Floor();
        Wall();
        ASSERT_TRUE(world->Build());
    }
    // Whether the point (its x and z) lies in the wall grown by `margin`.
    static bool InWall(const Vec3& p, float margin) {
        return std::abs(p.x) < 6.f + margin && std::abs(p.z) < 0.5f + margin;
    }
    // Whether the segment a-b passes through the wall grown by `margin` (sampled every 2 cm).
    static bool CrossesWall(const Vec3& a, const Vec3& b, float margin) {
        int n = std::max(1, static_cast<int>(glm::length(b - a) / 0.02f));
        for (int i = 0; i <= n; ++i) {
            if (InWall(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)), margin))
                return true;
        }
        return false;
    }
    static float Flat(const Vec3& a, const Vec3& b) {
        return glm::length(Vec2(a.x - b.x, a.z - b.z));
    }
    NavAgent* Agent(const std::string& name, const Vec3& at) {
        GameObject* go = scene->CreateGameObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavAgent>();
    }

    std::unique_ptr<Scene> scene;
    NavWorld* world = nullptr;
};

}  // namespace nav_test
