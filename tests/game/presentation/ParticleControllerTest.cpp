/*
 * Checks how ParticleController pools effects and answers the static play actions. SetUp registers
 * templates that pair a ParticleSystem with a ParticleObject, then creates the controller, which
 * fills its pool and plays each object once far below the scene. Until that warm-up ends the
 * objects count as busy, so a test that needs free ones first steps past it. A request reuses a
 * free object of its kind or adds a new one, and the tests tell which object answered by its
 * position.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/ParticleObject.h"

namespace {

using engine::Vec3;

// A controller with templates for SmokePuff (duration 1 s) and HitRifle (0.5 s), a second
// SmokePuff template that must be ignored, and none for the other kinds.
class ParticleControllerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("particles");
        engine::Scene::SetCurrent(scene.get());
        Effect("Smoke", ParticleType::SmokePuff, 1.f);
        // The duration differs from the first smoke template's 1 s, so a pool built from the wrong
        // one fails the duration check.
        Effect("Smoke2", ParticleType::SmokePuff, 5.f);
        Effect("Hit", ParticleType::HitRifle, 0.5f);
        scene->BeginBatch();
        controller = scene->CreateGameObject("Particles")->AddComponent<ParticleController>();
        // The controller builds its pool from these fields without any further call, so they have
        // to be set before EndBatch.
        controller->particlePoolSize = 10;
        controller->particlePrefab = {"Smoke", "Smoke2", "Hit"};
        scene->EndBatch();
    }
    void TearDown() override {
        // The scene goes first, so its components are destroyed while it is still the current
        // scene and before the static state is reset.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    void Effect(const char* name, ParticleType type, float duration) {
        // The lambda runs after Effect has returned, so it captures its values by copy. `name` is
        // copied as a pointer, which works because the callers pass string literals.
        scene->RegisterTemplate(name, [=](engine::Scene& s, engine::Transform* parent) {
            engine::GameObject* go = s.CreateGameObject(name, parent);
            go->AddComponent<engine::ParticleSystem>()->duration = duration;
            go->AddComponent<ParticleObject>()->particleType = type;
            return go;
        });
    }
    int Count(ParticleType type, bool busyOnly = false) const {
        int n = 0;
        for (ParticleObject* p : controller->Particles()) {
            n += (p->Type() == type && (!busyOnly || p->IsBusy())) ? 1 : 0;
        }
        return n;
    }
    void StepSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.1 s becomes 66 frames, even if the float
        // product falls slightly below 66 and would be cut to 65.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i)
            scene->Step(kDt);
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene;
    ParticleController* controller = nullptr;
};

TEST_F(ParticleControllerTest, PoolsOnlyKindsWithATemplateAndWarmsThemUpBelowTheScene) {
    EXPECT_EQ(Count(ParticleType::SmokePuff), 10);
    EXPECT_EQ(Count(ParticleType::HitRifle), 10);
    EXPECT_EQ(controller->Particles().size(), 20u);
    for (ParticleObject* p : controller->Particles()) {
        EXPECT_TRUE(p->IsBusy()) << "warm-up";
        EXPECT_FLOAT_EQ(p->transform().position().y, -100.f);
        EXPECT_FLOAT_EQ(p->ParticleSystem()->duration,
                        p->Type() == ParticleType::SmokePuff ? 1.f : 0.5f)
            << "the first template of a kind is used";
        EXPECT_EQ(p->transform().parent(), &controller->transform());
    }
    // During the warm-up a request makes an extra object.
    ParticleController::PlayParticleAction.Invoke(Vec3(1.f, 0.f, 0.f), ParticleType::SmokePuff);
    EXPECT_EQ(Count(ParticleType::SmokePuff), 11);

    ParticleController::PlayParticleAction.Invoke(Vec3(0.f), ParticleType::None);
    // Neither request may add anything: the 20 pooled objects and the extra puff from above make
    // the 21 expected here.
    ParticleController::PlayParticleAction.Invoke(Vec3(0.f), ParticleType::Smile);
    EXPECT_EQ(controller->Particles().size(), 21u) << "kinds without a template play nothing";
}

TEST_F(ParticleControllerTest, EleventhPuffWithinADurationMakesANewObject) {
    // This outlasts the longer warm-up, the 1 s of the smoke, so both kinds are free afterwards.
    StepSeconds(1.1f);
    EXPECT_EQ(Count(ParticleType::SmokePuff, true), 0);
    EXPECT_EQ(Count(ParticleType::HitRifle, true), 0);
    // No frame passes between the requests, so no puff can turn free again. The first ten take the
    // pooled objects and the eleventh, at x = 10, is appended at the back.
    for (int i = 0; i < 11; ++i) {
        ParticleController::PlayParticleAction.Invoke(Vec3(float(i), 0.f, 0.f),
                                                      ParticleType::SmokePuff);
    }
    EXPECT_EQ(Count(ParticleType::SmokePuff), 11);
    EXPECT_EQ(Count(ParticleType::SmokePuff, true), 11);
    EXPECT_FLOAT_EQ(controller->Particles().back()->transform().position().x, 10.f);
    EXPECT_TRUE(controller->Particles().back()->ParticleSystem()->isPlaying());
}

TEST_F(ParticleControllerTest, EffectsAreBusyForTheirDurationInRealTime) {
    // With the scaled time standing still, only real time can free the effects. At 0.45 s the 0.5
    // s hits are still busy; at 0.55 s they are free, while the 1 s puffs are not.
    engine::Clock::timeScale = 0.f;
    StepSeconds(0.45f);
    EXPECT_EQ(Count(ParticleType::HitRifle, true), 10);
    StepSeconds(0.1f);
    EXPECT_EQ(Count(ParticleType::HitRifle, true), 0) << "the time scale does not hold them";
    EXPECT_EQ(Count(ParticleType::SmokePuff, true), 10);
}

// A request takes the first free object of its kind in pool order: one that turned free again
// comes before the later ones, and one played again while busy stays busy for its new play.
TEST_F(ParticleControllerTest, RequestsTakeTheFirstFreeObjectOfTheirKindAsTheyTurnFree) {
    std::vector<ParticleObject*> hits;
    for (ParticleObject* p : controller->Particles()) {
        if (p->Type() == ParticleType::HitRifle)
            hits.push_back(p);
    }
    // The checks below index into this vector, so the test stops here if it is not filled as
    // expected.
    ASSERT_EQ(hits.size(), 10u);
    StepSeconds(1.1f);
    // Each request uses its own x, so an object's position tells which request it answered last.
    auto request = [&](float x) {
        ParticleController::PlayParticleAction.Invoke(Vec3(x, 0.f, 0.f), ParticleType::HitRifle);
    };
    auto x = [](ParticleObject* p) { return p->transform().position().x; };
    request(1.f);
    EXPECT_FLOAT_EQ(x(hits[0]), 1.f);
    // hits[0] is busy until 0.5 s after its request, so the request at 0.25 s has to move on to
    // hits[1], which is then busy until 0.75 s.
    StepSeconds(0.25f);
    request(2.f);
    EXPECT_FLOAT_EQ(x(hits[1]), 2.f);
    StepSeconds(0.3f);  // hits[0] is free again, hits[1] is not
    request(3.f);
    EXPECT_FLOAT_EQ(x(hits[0]), 3.f);
    EXPECT_FLOAT_EQ(hits[2]->transform().position().y, -100.f) << "still where it warmed up";
    hits[1]->Play();  // again, while busy: busy until 0.5 s from now
    // This is 0.85 s after the first request. The first play of hits[1] would have ended at 0.75
    // s, but the second lasts until 1.05 s, as does that of hits[0], so the next request gets
    // hits[2].
    StepSeconds(0.3f);
    ASSERT_TRUE(hits[1]->IsBusy());
    request(4.f);
    EXPECT_FLOAT_EQ(x(hits[1]), 2.f);
    EXPECT_FLOAT_EQ(x(hits[2]), 4.f);
    // At 1.1 s both hits[0] and hits[1] have passed 1.05 s, while hits[2] is busy until 1.35 s.
    // The next two requests therefore go back to the front of the pool.
    StepSeconds(0.25f);
    request(5.f);
    EXPECT_FLOAT_EQ(x(hits[0]), 5.f);
    request(6.f);
    EXPECT_FLOAT_EQ(x(hits[1]), 6.f);
    EXPECT_EQ(Count(ParticleType::HitRifle), 10) << "no object was made";
}

TEST_F(ParticleControllerTest, RotationAndColourVariantsPlaceAndTintTheEffect) {
    StepSeconds(1.1f);
    ParticleController::PlayParticleRotationAction.Invoke(Vec3(2.f, 0.f, 0.f), Vec3(0.f, 90.f, 0.f),
                                                          ParticleType::HitRifle);
    // The ten puffs occupy indices 0 to 9 of the pool, so index 10 is the first rifle hit.
    ParticleObject* hit = controller->Particles()[10];
    EXPECT_TRUE(hit->IsBusy());
    EXPECT_NEAR(hit->transform().eulerAngles().y, 90.f, 1e-3f);

    const engine::Color green{0.f, 1.f, 0.f, 1.f};
    ParticleController::PlayParticleWitColorAction.Invoke(Vec3(0.f), ParticleType::SmokePuff,
                                                          green);
    ParticleObject* smoke = controller->Particles()[0];
    EXPECT_EQ(smoke->ParticleSystem()->startColor, green);
    // Once its 1 s has passed, the tinted puff is the first free one again, so the plain request
    // below reuses this same object.
    StepSeconds(1.1f);
    ParticleController::PlayParticleAction.Invoke(Vec3(0.f), ParticleType::SmokePuff);
    EXPECT_EQ(smoke->ParticleSystem()->startColor, green) << "the colour stays on the object";
}

}  // namespace
