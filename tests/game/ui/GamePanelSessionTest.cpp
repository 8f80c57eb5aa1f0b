/*
 * Plays a real session up to second 8 of its clock and then checks what the head-up display shows:
 * the open panels, the profile with its experience bar, the mutant counter, the level strip and
 * the move hint. Several expected figures are read from the same balance, storage and player
 * record as the game uses, so they follow a change of content. A test that changes something does
 * it through a storage call, a static action or the joystick, lets the session run on, and reads
 * the widgets again. RunUntil takes a point on the session clock, not a length, so later waits add
 * to session->Time().
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Joystick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/LevelStorage.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/ui/GamePanelController.h"
#include "game/ui/InventoryItemView.h"
#include "game/ui/InfoBarController.h"
#include "game/ui/LevelDivision.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/MutantsCounterView.h"
#include "game/ui/ProfileView.h"
#include "game/ui/TitleXPItem.h"
#include "tests/support/SessionFixture.h"

namespace {

// The head-up display of the real game on the real content, once play has started.
class GamePanelSessionTest : public SessionFixture {
protected:
    // The widgets are looked up after the run, when the world has been built. A failed ASSERT in
    // SetUp keeps the test body from running, so the tests use these five pointers without
    // checking them again.
    void SetUp() override {
        Begin();
        session->Start();
        RunUntil(8.0);
        engine::Scene& world = session->World();
        panel = world.FindObjectOfType<GamePanelController>(true);
        infoBar = world.FindObjectOfType<InfoBarController>(true);
        profile = world.FindObjectOfType<ProfileView>(true);
        counter = world.FindObjectOfType<MutantsCounterView>(true);
        strip = world.FindObjectOfType<LevelProgressionPanel>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(infoBar, nullptr);
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(strip, nullptr);
    }

    GamePanelController* panel = nullptr;
    InfoBarController* infoBar = nullptr;
    ProfileView* profile = nullptr;
    MutantsCounterView* counter = nullptr;
    LevelProgressionPanel* strip = nullptr;
};

TEST_F(GamePanelSessionTest, GamePanelAndInfoBarComeUpWithTheRecord) {
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    EXPECT_TRUE(panel->panelContainer->gameObject().activeInHierarchy());
    ASSERT_TRUE(infoBar->container->gameObject().activeInHierarchy());
    EXPECT_NEAR(infoBar->topBarContainer->anchoredPosition.y, -128.f, 0.01f);

    // Taken from the balance rather than written down, so the text has to read 0 of whatever the
    // content asks for.
    const int need = session->Assets().gameStorage.GameParameters().Balance.GetNeedXP();
    ASSERT_GT(need, 0);
    EXPECT_EQ(profile->levelText->text, "1 lv.");
    EXPECT_EQ(profile->xpCounterText->text, "0/" + std::to_string(need));
    EXPECT_EQ(profile->titleXPItems.size(), 5u);

    TrainingZone* training = session->World().FindObjectOfType<TrainingZone>(true);
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(counter->mutantsCounterText->text,
              "0/" + std::to_string(training->AvialableSlotsCount()));

    ASSERT_NE(strip->levelStorageSO, nullptr);
    int levels = strip->levelStorageSO->GetLevelCount(Record()->BattleZone.WorldType);
    ASSERT_GT(levels, 0);
    // The strip deals its divisions from a pool, so the length of the list says nothing; the busy
    // ones are counted, one for each level of the current world.
    int shown = 0;
    for (LevelDivision* d : strip->levelDivisions)
        shown += d->IsBusy() ? 1 : 0;
    EXPECT_EQ(shown, levels);
    EXPECT_EQ(strip->levelText->text, "Level 1");
}

TEST_F(GamePanelSessionTest, ExperienceFliesABadgeAndFillsTheBar) {
    session->Assets().playerStorage.AddXP(3);
    // Counted before any frame runs: the badge has to be taken from the pool within the AddXP call
    // itself.
    int busy = 0;
    for (TitleXPItem* item : profile->titleXPItems)
        busy += item->IsBusy() ? 1 : 0;
    EXPECT_EQ(busy, 1);
    RunUntil(session->Time() + 1.5);
    // The slider counts in points, not as a share of the level, so 3 experience put it at 3.
    EXPECT_FLOAT_EQ(profile->sliderProgress->value(), 3.f);
}

TEST_F(GamePanelSessionTest, MoveHintIsUpInTheHubAtTheStartUntilTheFirstTouch) {
    engine::GameObject& hint = panel->moveTutorialContainer->gameObject();
    ASSERT_TRUE(hint.activeInHierarchy());
    EXPECT_FLOAT_EQ(panel->moveTutorialContainer->alpha, 1.f);
    engine::Joystick* stick = session->World().FindObjectOfType<engine::Joystick>(true);
    ASSERT_NE(stick, nullptr);
    // What the arrow keys and a gamepad's stick do to the joystick.
    stick->SetInput(engine::Vec2(1.f, 0.f));
    // The hint fades before its object is switched off; 0.6 s covers the whole fade.
    RunUntil(session->Time() + 0.6);
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(GamePanelSessionTest, MoveHintLeavesAtTheFirstTouchOfTheRealJoystick) {
    // Announces the hub by hand, so the hint is up whatever happened to it earlier in the session.
    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::Hub);
    RunUntil(session->Time() + 0.6);
    engine::GameObject& hint = panel->moveTutorialContainer->gameObject();
    ASSERT_TRUE(hint.activeSelf());
    engine::Joystick* stick = session->World().FindObjectOfType<engine::Joystick>(true);
    ASSERT_NE(stick, nullptr);
    stick->SetInput(engine::Vec2(0.f, 1.f));
    RunUntil(session->Time() + 0.6);
    stick->Release();
    EXPECT_FALSE(hint.activeSelf());
}

}  // namespace

namespace {

// The counters' texts are well-formed markup: a player reads "x25", never a tag.
TEST_F(GamePanelSessionTest, TheCountersShowTheirAmountWithoutMarkup) {
    // Counts the views that show an amount, so that a run in which every text was empty cannot
    // pass.
    int seen = 0;
    for (InventoryItemView* view : session->World().FindObjectsOfType<InventoryItemView>(true)) {
        ASSERT_NE(view->countText, nullptr);
        const std::string shown = view->countText->PlainText();
        EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
        if (shown.empty())
            continue;  // nothing of it held yet
        // rfind with position 0 can match only at the start, so this asks that the text begins
        // with x.
        EXPECT_EQ(shown.rfind('x', 0), 0u) << shown;
        ++seen;
    }
    EXPECT_GE(seen, 1) << "the starting money is shown";
}

}  // namespace
