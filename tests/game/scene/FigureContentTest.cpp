/*
 * Builds figures from the real content and measures them through their mesh shapes, without a
 * running game session. Bounds turns the shapes under an object into a world-space box, and Pose
 * reduces each limb to one world point, so sizes and movements are compared as they appear on
 * screen. The walking test plays the part of the game loop itself: it sets the animator's float,
 * advances the clock and calls LateUpdate. The other two tests only build and compare, and the
 * preview test relies on the CombatStorages object that SetUp puts into the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StrideCycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"
#include "game/combat/BodiesStorage.h"
#include "game/combat/BodyRenderer.h"
#include "game/frame/EnumNames.h"
#include "game/hero/AnimationController.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/GameAssets.h"

namespace {

using engine::Vec3;

// The shapes of the real content's characters and tokens, built one by one and posed by hand
// (no game logic runs): what a person sees of them.
class FigureContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        engine::Clock::Reset();
        assets.LoadContent(HELIX_CONTENT_DIR);
        scene = std::make_unique<engine::Scene>("figures");
        // The scene becomes current before the first template is built, so that whatever asks for
        // the current scene during a build gets this one.
        engine::Scene::SetCurrent(scene.get());
        assets.Content().BuildTemplate(*scene, "CombatStorages", nullptr);
    }
    void TearDown() override {
        // The scene is destroyed first, while the statics its components may use are still set up.
        // The current-scene pointer is cleared right after, so that it does not go on pointing at
        // a destroyed scene.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    // A fatal assertion is only allowed in a function returning void, so this one records a plain
    // failure and returns null. Callers therefore assert on the result before they use it.
    engine::GameObject* Build(const std::string& name) {
        engine::GameObject* made = assets.Content().BuildTemplate(*scene, name, nullptr);
        EXPECT_NE(made, nullptr) << name;
        return made;
    }
    struct Box {
        // The box starts inside out, so the first corner replaces both ends. With no shapes at all
        // it stays that way and Largest gives about -2e9, which fails a check for a size above 0.
        Vec3 low{1e9f}, high{-1e9f};
        float Largest() const { return std::max({high.x - low.x, high.y - low.y, high.z - low.z}); }
    };
    // The world-space bounds of every shape below (and on) an object, its own scale included.
    static Box Bounds(const engine::GameObject& root) {
        Box box;
        std::vector<engine::MeshRenderer*> shapes;
        root.GetComponentsInChildren(shapes, true);
        for (const engine::MeshRenderer* mesh : shapes) {
            // Capsules and cylinders reach twice as far along their axis as across it.
            const bool tall = mesh->shape == engine::PrimitiveShape::Capsule ||
                              mesh->shape == engine::PrimitiveShape::Cylinder;
            const Vec3 half(0.5f, tall ? 1.f : 0.5f, 0.5f);
            // The three low bits of corner choose the sign on each axis: 5 is binary 101 and gives
            // +x, -y, +z, which is (0.5, -0.5, 0.5) for a box without offset.
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 local = mesh->offset + Vec3(corner & 1 ? half.x : -half.x,
                                                       corner & 2 ? half.y : -half.y,
                                                       corner & 4 ? half.z : -half.z);
                // All eight corners are transformed because a turned shape can have its extremes
                // at any of them. For round shapes the result is an upper bound: a unit sphere
                // turned 45 degrees about y counts as 0.707 wide on each side instead of 0.5.
                const Vec3 at = mesh->transform().TransformPoint(local);
                box.low = glm::min(box.low, at);
                box.high = glm::max(box.high, at);
            }
        }
        return box;
    }
    // Takes the origin of the first mesh at or below each limb and not the limb's own position,
    // because a limb that swings about its pivot leaves the pivot where it is. The result has one
    // entry per limb, in the same order, and a limb without a mesh gets 1e9 as a mark.
    static std::vector<Vec3> Pose(const std::vector<engine::Transform*>& limbs) {
        std::vector<Vec3> pose;
        for (const engine::Transform* limb : limbs) {
            const engine::MeshRenderer* mesh =
                limb->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
            pose.push_back(mesh ? mesh->transform().TransformPoint(Vec3(0.f)) : Vec3(1e9f));
        }
        return pose;
    }

    // Declared before the assets and the scene, so it outlives both.
    engine::LogCapture log;
    GameAssets assets;
    std::unique_ptr<engine::Scene> scene;
};

// Every walker's legs and arms follow the speed its animation controller writes: each limb
// with a shape moves while it runs and is back in place once it stands.
TEST_F(FigureContentTest, EveryWalkersLimbsMoveWhileItWalksAndRestWhileItStands) {
    for (const char* name : {"Hero", "Minion", "AngelMutant", "StormMutant", "WolverineMutant"}) {
        SCOPED_TRACE(name);
        engine::GameObject* walker = Build(name);
        ASSERT_NE(walker, nullptr);
        auto* animation = walker->GetComponentInChildren<AnimationController>(true);
        ASSERT_NE(animation, nullptr);
        ASSERT_NE(animation->Animator, nullptr);
        std::vector<engine::StrideCycle*> cycles;
        walker->GetComponentsInChildren(cycles, true);
        size_t limbs = 0;
        for (engine::StrideCycle* cycle : cycles) {
            // The speed is written to the controller's animator further down, so a cycle that
            // reads another one would never see it.
            EXPECT_EQ(cycle->animator, animation->Animator) << "a cycle reads another animator";
            // The limbs are summed over all cycles, so legs and arms may belong to separate
            // components.
            limbs += cycle->limbs.size();
        }
        EXPECT_GE(limbs, 4u) << "two legs and two arms at least";

        std::vector<std::vector<Vec3>> rest;
        // The rest pose is taken before the first LateUpdate. Entry [c][l] in rest and in furthest
        // belongs to limb l of cycle c, so the order of cycles must not change during the test.
        for (engine::StrideCycle* cycle : cycles) {
            rest.push_back(Pose(cycle->limbs));
            // Pose marks a limb without a mesh with 1e9, so anything from 1e8 upwards is that mark
            // and not a real place.
            for (const Vec3& at : rest.back())
                ASSERT_LT(at.x, 1e8f) << "a limb without a shape";
        }
        // Half a second of running at full speed, then a frame of standing.
        animation->Animator->SetFloat("MoveBlendVertical", 1.f);
        // Holds the largest distance from rest over the whole run. A swinging limb passes through
        // its rest place again and again, so looking at the last frame alone could find it there
        // by chance.
        std::vector<std::vector<float>> furthest(cycles.size());
        for (int frame = 0; frame < 30; ++frame) {
            // The clock moves before the cycles update, as in a real frame. Thirty frames of 1/60
            // s make the half second.
            engine::Clock::Advance(1.f / 60.f);
            for (size_t c = 0; c < cycles.size(); ++c) {
                cycles[c]->LateUpdate();
                const std::vector<Vec3> now = Pose(cycles[c]->limbs);
                // Only the first frame adds the zeros; later calls find the size unchanged and
                // keep the peaks gathered so far.
                furthest[c].resize(now.size(), 0.f);
                for (size_t l = 0; l < now.size(); ++l)
                    furthest[c][l] = std::max(furthest[c][l], glm::length(now[l] - rest[c][l]));
            }
        }
        // A single frame of 1/60 s is all the limbs get to return, so a cycle that eased back over
        // several frames would fail the check below.
        animation->Animator->SetFloat("MoveBlendVertical", 0.f);
        engine::Clock::Advance(1.f / 60.f);
        for (size_t c = 0; c < cycles.size(); ++c) {
            cycles[c]->LateUpdate();
            const std::vector<Vec3> now = Pose(cycles[c]->limbs);
            for (size_t l = 0; l < now.size(); ++l) {
                SCOPED_TRACE(cycles[c]->limbs[l]->gameObject().name);
                EXPECT_GT(furthest[c][l], 0.04f) << "a limb stays still while running";
                EXPECT_NEAR(glm::length(now[l] - rest[c][l]), 0.f, 1e-4f)
                    << "a limb is not back in place when standing";
            }
        }
    }
}

// The hero stands out: taller than every other figure of the hub and of the fights, with a
// head about a third of its height; money and DNA tokens in every form are small beside it.
TEST_F(FigureContentTest, HeroIsTheLargestFigureAndTokensAreSmallBesideItsHead) {
    engine::GameObject* hero = Build("Hero");
    ASSERT_NE(hero, nullptr);
    // Each lookup passes a null on, so the one assertion on headAt covers all three names.
    engine::Transform* ragdoll = hero->transform().Find("Ragdoll");
    engine::Transform* body = ragdoll ? ragdoll->Find("Body") : nullptr;
    engine::Transform* headAt = body ? body->Find("Head") : nullptr;
    ASSERT_NE(headAt, nullptr);
    // Height is the top edge in world space and not top minus bottom, so comparing figures relies
    // on all of them being built at the same ground level.
    const float heroHeight = Bounds(body->gameObject()).high.y;
    const float head = Bounds(headAt->gameObject()).Largest();
    // For a hero 2 units high, the head's largest side has to lie between 0.5 and 0.8.
    EXPECT_GT(head, heroHeight / 4.f);
    EXPECT_LT(head, heroHeight / 2.5f);

    for (const char* name : {"Minion", "AngelMutant", "StormMutant", "WolverineMutant"}) {
        engine::GameObject* figure = Build(name);
        ASSERT_NE(figure, nullptr);
        engine::Transform* figureBody = figure->transform().Find("Body");
        ASSERT_NE(figureBody, nullptr) << name;
        EXPECT_LT(Bounds(figureBody->gameObject()).high.y, heroHeight) << name;
    }
    // The soldier is measured as a whole and not through a Body child, so everything it carries
    // counts towards its height.
    engine::GameObject* soldier = Build("RifleSoldier");
    ASSERT_NE(soldier, nullptr);
    EXPECT_LT(Bounds(*soldier).high.y, heroHeight);

    for (const char* name :
         {"MoneyToken", "DNAToken", "MoneyBody", "DNABody", "MoneyPickUp", "DNAPickUp"}) {
        engine::GameObject* token = Build(name);
        ASSERT_NE(token, nullptr);
        // The largest side counts, whichever axis it lies on, so a flat or a long token cannot
        // pass by being thin. With a head of 0.6 the limit is 0.27.
        const float size = Bounds(*token).Largest();
        EXPECT_GT(size, 0.f) << name << " shows nothing";
        EXPECT_LE(size, 0.45f * head) << name;
    }
}

// The mutant panel pictures each kind as it fights: its preview holds the battle body's shapes,
// alike in shape, place and look, with the level's look on the same torso.
TEST_F(FigureContentTest, EachMutantPreviewShowsTheBodyItsKindFightsIn) {
    // Comes from the CombatStorages template built in SetUp; the search includes inactive objects.
    auto* storage = scene->FindObjectOfType<BodiesStorage>(true);
    ASSERT_NE(storage, nullptr);
    for (MutantType kind : {MutantType::Angel, MutantType::Storm, MutantType::Wolverine}) {
        // The kind's text followed by "Mutant" is used as the template name, so enum names and
        // template names have to change together.
        const std::string name(ToString(kind));
        SCOPED_TRACE(name);
        BodyRenderer* preview = storage->GetBody(kind);
        ASSERT_NE(preview, nullptr);
        engine::GameObject* fighter = Build(name + "Mutant");
        ASSERT_NE(fighter, nullptr);
        auto* battle = fighter->GetComponentInChildren<BodyRenderer>(true);
        ASSERT_NE(battle, nullptr);

        std::vector<engine::MeshRenderer*> mine, theirs;
        preview->gameObject().GetComponentsInChildren(mine, true);
        battle->gameObject().GetComponentsInChildren(theirs, true);
        // Without this lower limit, two nearly empty bodies would count as alike.
        ASSERT_GE(theirs.size(), 8u) << "a battle body of a few shapes only";
        // The loop below pairs the shapes by index, so both lists need the same length, and both
        // bodies need their shapes in the same order.
        ASSERT_EQ(mine.size(), theirs.size());
        // Each shape where it sits in its body, measured from the torso.
        ASSERT_NE(preview->mainMeshRenderer, nullptr);
        ASSERT_NE(battle->mainMeshRenderer, nullptr);
        EXPECT_EQ(preview->mainMeshRenderer->gameObject().name, "Torso");
        EXPECT_EQ(battle->mainMeshRenderer->gameObject().name, "Torso");
        // Positions are compared in each torso's own space, which cancels where the body stands,
        // how it is turned and how large it is. A preview built at a smaller scale can therefore
        // still match within 0.001.
        const engine::Transform& myTorso = preview->mainMeshRenderer->transform();
        const engine::Transform& theirTorso = battle->mainMeshRenderer->transform();
        // Compares the overall sizes, which the torso-space check leaves out: a preview 1.2 across
        // beside a battle body of 1.5 gives 0.8, inside the accepted range from 0.6 to 1.
        const float scale =
            Bounds(preview->gameObject()).Largest() / Bounds(battle->gameObject()).Largest();
        for (size_t i = 0; i < mine.size(); ++i) {
            SCOPED_TRACE(theirs[i]->gameObject().name);
            EXPECT_EQ(mine[i]->gameObject().name, theirs[i]->gameObject().name);
            EXPECT_EQ(mine[i]->shape, theirs[i]->shape);
            EXPECT_EQ(mine[i]->material, theirs[i]->material);
            const Vec3 a = myTorso.InverseTransformPoint(mine[i]->transform().position());
            const Vec3 b = theirTorso.InverseTransformPoint(theirs[i]->transform().position());
            EXPECT_LT(glm::length(a - b), 1e-3f);
        }
        EXPECT_GT(scale, 0.6f) << "a preview body much smaller than in battle";
        EXPECT_LE(scale, 1.f + 1e-4f);
    }
}

}  // namespace
