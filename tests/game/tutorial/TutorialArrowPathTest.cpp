/*
 * Tests the arrow line that leads the hero to a tutorial target, on a small navigation mesh with
 * one wall. TutorialArrowPath recomputes its path from time to time and moves the drawn points
 * towards the path's corners in each frame. The points jump when the number of corners changes and
 * glide when it stays the same, and the length of the line sets the texture's scale and offset.
 * The tests step the scene frame by frame and read the component's own fields to know when a
 * recomputation has happened.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/LineRenderer.h"
#include "game/frame/GameManager.h"
#include "game/hero/PlayerController.h"
#include "game/tutorial/TutorialArrowPath.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using engine::Vec3;

// A 20 x 20 floor with a wall across z = 2 (x from -3 to 3); the hero at (0, 0, -4).
class ArrowPathTest : public TutorialTest {
protected:
    // The base SetUp comes first, as the scene used below is its work. The navigation mesh is
    // built next, then the objects, and the level is prepared last.
    void SetUp() override {
        TutorialTest::SetUp();
        std::vector<engine::NavBuildSource> sources(2);
        // The centre lies half a unit below zero and the half height is 0.5, so the top of the
        // floor is at y = 0. The wall below spans z = 1.75 to 2.25 and stands 2 high.
        sources[0].center = Vec3(0.f, -0.5f, 0.f);
        sources[0].halfExtents = Vec3(10.f, 0.5f, 10.f);
        sources[0].walkable = true;
        sources[1].center = Vec3(0.f, 1.f, 2.f);
        sources[1].halfExtents = Vec3(3.f, 1.f, 0.25f);
        // Without a mesh there would be no path to test; a fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(engine::NavWorld::Attach(*scene)->Build(sources));

        scene->BeginBatch();
        hero = scene->CreateGameObject("Hero")->AddComponent<PlayerController>();
        hero->transform().SetPosition(Vec3(0.f, 0.f, -4.f));
        target = &scene->CreateGameObject("Target")->transform();
        engine::GameObject* pathObject = scene->CreateGameObject("Path");
        line = pathObject->AddComponent<engine::LineRenderer>();
        path = pathObject->AddComponent<TutorialArrowPath>();
        path->useLineRenderer = true;
        path->pathRenderer = line;
        path->Construct(hero);
        scene->EndBatch();
        // Switched off first, so that a visible line afterwards must be the work of the prepare
        // action. That action is invoked after the path has its renderer and hero, which it uses.
        line->SetEnabled(false);
        GameManager::PrepareLevelAction.Invoke();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }
    // Steps until the next recomputation has run (elapsed went back to zero).
    void StepToRecompute() {
        // The component does not announce a recomputation, so it is recognised by its timer
        // falling. The test for zero covers a timer that was already at zero before the frame. The
        // limit of 200 frames turns a path that is never recomputed into a failure instead of an
        // endless loop.
        for (int i = 0; i < 200; ++i) {
            float before = path->elapsed;
            Step();
            if (path->elapsed < before || path->elapsed == 0.f)
                return;
        }
        FAIL() << "no recomputation";
    }
    // The points the line should end up at: the corners of the latest computed path, each raised
    // by the component's height.
    std::vector<Vec3> Wanted() const {
        std::vector<Vec3> out;
        for (const Vec3& c : path->path.corners)
            out.push_back(c + Vec3(0.f, path->height, 0.f));
        return out;
    }

    PlayerController* hero = nullptr;
    engine::Transform* target = nullptr;
    engine::LineRenderer* line = nullptr;
    TutorialArrowPath* path = nullptr;
};

TEST_F(ArrowPathTest, PrepareShowsTheLineAndStartsItAtTheHero) {
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(path->pointFrom, &hero->transform());
    // The same action also hides a line that is showing when the line renderer is not to be used.
    path->useLineRenderer = false;
    GameManager::PrepareLevelAction.Invoke();
    EXPECT_FALSE(line->enabled());
}

TEST_F(ArrowPathTest, NothingIsComputedWithoutATarget) {
    // Enough frames for recomputations to fall due, had there been a target.
    Step(120);
    EXPECT_TRUE(path->resultPath.empty());
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(ArrowPathTest, PointsSnapWhenTheCornerCountChangesAndGlideOtherwise) {
    path->SetTargetTransform(target);
    target->SetPosition(Vec3(2.f, 0.f, -2.f));  // in plain sight: two corners
    StepToRecompute();
    ASSERT_EQ(path->path.corners.size(), 2u);
    // Equality is exact because a snap takes over the corner positions as they are, with no glide
    // in between.
    EXPECT_EQ(path->resultPath, Wanted());  // snapped in the recomputing frame
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), path->resultPath[1]);

    // Same count: the end glides by 5 x 1/60 of the way each frame.
    target->SetPosition(Vec3(-2.f, 0.f, -2.f));
    // Read before stepping, because the recomputing frame already makes the first glide step.
    // Until then the point rests on the old corner, so this stays its starting position.
    Vec3 old = path->resultPath[1];
    StepToRecompute();
    ASSERT_EQ(path->path.corners.size(), 2u);
    EXPECT_FALSE(path->isNewCount);
    Vec3 wanted = Wanted()[1];
    // From x = 2 to x = -2 the way is 4, and one frame covers 5/60 of it, about 0.33, which leaves
    // the point near x = 1.67.
    EXPECT_LT(glm::distance(path->resultPath[1], old + (wanted - old) * (5.f / 60.f)), 1e-3f);
    // Each frame covers the same share of what remains, so the distance shrinks by 55/60 per
    // frame: after 11 frames about 1.5 of the 4 are left, after 111 less than 0.001.
    Step(10);
    EXPECT_GT(glm::distance(path->resultPath[1], wanted), 1e-3f);  // still on its way
    Step(100);
    EXPECT_LT(glm::distance(path->resultPath[1], wanted), 0.01f);

    // Behind the wall: more corners, snapped at once and in the frames that follow.
    target->SetPosition(Vec3(0.f, 0.f, 6.f));
    StepToRecompute();
    ASSERT_GT(path->path.corners.size(), 2u);
    EXPECT_TRUE(path->isNewCount);
    EXPECT_EQ(path->resultPath, Wanted());
    // Wanted reads the stored corners, which still belong to the hero's old position during these
    // five frames. The points have to stay on them and not follow the hero.
    hero->transform().SetPosition(Vec3(1.f, 0.f, -4.f));  // the path is only recomputed later
    Step(5);
    EXPECT_EQ(path->resultPath, Wanted());
    EXPECT_EQ(static_cast<size_t>(line->positionCount()), path->resultPath.size());
}

TEST_F(ArrowPathTest, TheLineLengthSetsTheTextureRepeat) {
    path->SetTargetTransform(target);
    target->SetPosition(Vec3(0.f, 0.f, 6.f));
    StepToRecompute();
    float length = 0.f;
    for (size_t i = 1; i < path->resultPath.size(); ++i)
        length += glm::distance(path->resultPath[i - 1], path->resultPath[i]);
    // The straight way from z = -4 to z = 6 is 10 long, so a greater length shows that the path
    // bends around the wall.
    EXPECT_GT(length, 10.f);  // around the wall, longer than the straight 10
    EXPECT_NEAR(path->GetLineDistance(), length, 1e-3f);
    // The texture repeats 2.5 times per unit of length, so a line of 12 would give 30. An error in
    // the length is multiplied as well, hence the wider tolerance than for the length itself.
    EXPECT_NEAR(path->textureScale.x, length * 2.5f, 1e-2f);
    EXPECT_EQ(path->textureScale.y, 1.f);
    EXPECT_EQ(path->textureOffset, engine::Vec2(-path->textureScale.x, 0.f));
    // A single point has no segment to measure, so the length must be 0.
    line->SetPositionCount(1);
    EXPECT_EQ(path->GetLineDistance(), 0.f);
}

}  // namespace
}  // namespace tutorial_test
