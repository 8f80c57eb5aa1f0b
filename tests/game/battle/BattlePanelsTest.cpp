/*
 * Checks the timing of two screen panels and the tally of rewards in a fight. The panel tests
 * build a small object tree, call Show or Hide and step the scene in frames of 1/60 s, looking
 * just before and just after each moment that matters. Requests for a panel arrive through a
 * static action and are collected in a list. The tracker test needs no time at all and drives its
 * component through calls and static events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/BattleZone.h"
#include "game/combat/LevelTracker.h"
#include "game/frame/UIController.h"
#include "game/progress/HeroData.h"
#include "game/ui/ChangeLocationPanel.h"
#include "game/ui/FilmPanel.h"

namespace {

class BattlePanelsTest : public ::testing::Test {
protected:
    // The scene is made current before the test body creates anything in it, and the handler notes
    // each requested panel in order of arrival.
    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("panels");
        engine::Scene::SetCurrent(scene.get());
        subs.Add(UIController::ShowUIPanelAloneAction,
                 [this](UIPanelType t) { shown.push_back(t); });
    }
    // The handler captures this fixture, so it goes first. The scene is destroyed while still
    // current, and the pointer to it is cleared straight after so that it doesn't dangle.
    void TearDown() override {
        subs.Clear();
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    // Adding 0.5 rounds to the nearest whole frame: 0.55 s gives 33 steps and 0.02 s gives 1.
    // Plain truncation could lose a frame when the product falls just below a whole number.
    void StepSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i)
            scene->Step(1.f / 60.f);
    }
    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene;
    engine::Subscriptions subs;
    std::vector<UIPanelType> shown;
};

TEST_F(BattlePanelsTest, LocationChangeRunsItsBarInTwoStagesThenAsksForTheGamePanel) {
    // Runs once with a waiting time and once without, so the first stage lasts 1.3 s and then 0.3
    // s.
    for (float waitForHide : {1.f, 0.f}) {
        SCOPED_TRACE(waitForHide);
        shown.clear();
        scene->BeginBatch();
        engine::GameObject* go = scene->CreateGameObject("ChangeLocation");
        auto* panel = go->AddComponent<ChangeLocationPanel>();
        engine::GameObject* container = scene->CreateGameObject("Container", &go->transform());
        panel->panelContainer = &container->transform();
        panel->canvasGroup = container->AddComponent<engine::CanvasGroup>();
        panel->loadingFill = scene->CreateGameObject("Fill", &container->transform())
                                 ->AddComponent<engine::RectTransform>();
        panel->waitForHide = waitForHide;
        scene->EndBatch();
        // Hidden first, so that the check after Show proves it was Show that turned it on.
        container->SetActive(false);

        panel->Show();
        EXPECT_TRUE(container->activeSelf());
        // End of the first stage, where the bar reaches 480. It is checked 0.05 s before and 0.05
        // s after this moment.
        const float first = waitForHide + 0.3f;
        StepSeconds(first - 0.05f);
        EXPECT_LT(panel->loadingFill->sizeDelta.x, 480.f);
        // Without a waiting time just 0.25 s have passed, and the fade of 0.3 s isn't complete
        // yet.
        if (waitForHide > 0.f) {
            EXPECT_EQ(panel->canvasGroup->alpha, 1.f);  // faded in after 0.3 s
        }
        StepSeconds(0.1f);
        EXPECT_GE(panel->loadingFill->sizeDelta.x, 480.f);
        EXPECT_TRUE(shown.empty());
        StepSeconds(0.55f);  // one frame, 0.3 s to 512, then the 0.3 s fade
        EXPECT_TRUE(shown.empty());
        StepSeconds(0.1f);
        EXPECT_EQ(panel->loadingFill->sizeDelta.x, 512.f);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], UIPanelType::Game);
        scene->Destroy(go);
        // One more frame after Destroy before the next round builds its own panel.
        StepSeconds(0.02f);
    }
}

TEST_F(BattlePanelsTest, FilmPanelClosesItsBarsBeforeItGoes) {
    scene->BeginBatch();
    engine::GameObject* go = scene->CreateGameObject("Film");
    auto* panel = go->AddComponent<FilmPanel>();
    engine::GameObject* container = scene->CreateGameObject("Container", &go->transform());
    panel->panelContainer = &container->transform();
    for (const char* name : {"Top", "Bottom"}) {
        auto* bar = scene->CreateGameObject(name, &container->transform())
                        ->AddComponent<engine::RectTransform>();
        // The bars start with their full width and no height. Opening must change the height to
        // 256 and leave the 1080 alone.
        bar->sizeDelta = engine::Vec2(1080.f, 0.f);
        panel->blackFilmContainers.push_back(bar);
    }
    scene->EndBatch();
    panel->Show();
    StepSeconds(1.05f);
    EXPECT_EQ(panel->blackFilmContainers[0]->sizeDelta, engine::Vec2(1080.f, 256.f));
    panel->Hide();
    // Closing takes about a second as well. The container must still be active after 0.9 s, or the
    // bars would vanish before they had closed.
    StepSeconds(0.9f);
    EXPECT_TRUE(container->activeSelf());
    StepSeconds(0.15f);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(panel->blackFilmContainers[1]->sizeDelta.y, 0.f);
}

TEST_F(BattlePanelsTest, TheTrackerTalliesMoneyExperienceAndLevelsOfOneFight) {
    auto* tracker = scene->CreateGameObject("Tracker")->AddComponent<LevelTracker>();
    tracker->rewardResourceSets = {{ResultReward::Money, "coin"}, {ResultReward::XP, "star"}};
    // Added before the battle begins, to show that the start of a fight throws away earlier
    // rewards.
    tracker->AddReward(ResultReward::XP, 99);
    BattleZone::BeginBattleAction.Invoke();
    EXPECT_TRUE(tracker->ResultRewardCollects.empty());

    tracker->AddedResource(ResourceType::Money, 25);
    tracker->AddedResource(ResourceType::DNA, 40);  // not a reward kind
    HeroData::ChangedXP.Invoke(7);
    // An amount of 0 must leave the XP total at 7.
    HeroData::ChangedXP.Invoke(0);  // a level-up on the way
    HeroData::ChangedLevel.Invoke();
    tracker->AddedResource(ResourceType::Money, 5);
    // Entries stand in the order in which each kind first came. The later 5 joins the existing
    // money entry, 25 + 5 = 30, instead of making a fourth.
    ASSERT_EQ(tracker->ResultRewardCollects.size(), 3u);
    EXPECT_EQ(tracker->ResultRewardCollects[0].ResultReward, ResultReward::Money);
    EXPECT_EQ(tracker->ResultRewardCollects[0].Count, 30);
    EXPECT_EQ(tracker->ResultRewardCollects[1].ResultReward, ResultReward::XP);
    EXPECT_EQ(tracker->ResultRewardCollects[1].Count, 7);
    EXPECT_EQ(tracker->ResultRewardCollects[2].ResultReward, ResultReward::Level);
    EXPECT_EQ(tracker->ResultRewardCollects[2].Count, 1);

    EXPECT_EQ(tracker->GetIcon(ResultReward::XP), "star");
    // Level has no entry in the icon sets above, so the lookup finds nothing and leaves a line in
    // the log.
    EXPECT_EQ(tracker->GetIcon(ResultReward::Level), "");
    EXPECT_TRUE(log.Contains("no icon for the reward Level"));
}

}  // namespace
