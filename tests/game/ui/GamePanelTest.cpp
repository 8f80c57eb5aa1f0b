/*
 * Checks the game panel in a small hand-built scene: its joystick, the move and attack hints, and
 * the level strip. The tests raise the static actions the game uses (a show request, a location
 * change, a level start), advance the scene by frames, and compare alphas and active flags before,
 * during and after each fade. The move hint goes round a cycle: a location change or a level start
 * shows it and clears moveHided, the first touch fades it out and sets the flag again. The strip
 * is checked against the BattleZone data, which the tests alter directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "game/frame/GameManager.h"
#include "game/hero/PlayerController.h"
#include "game/ui/InventoryList.h"
#include "tests/game/ui/GamePanelFixture.h"

namespace {

class GamePanelTest : public GamePanelFixture {
protected:
    engine::CanvasGroup* MoveHint() const { return panel->moveTutorialContainer; }
    float AttackAlpha() const { return panel->attackTutorialContainer->alpha; }
    // Holds the stick for one frame, so that the panel can meet the input during a scene step,
    // then lets go. Time for the fade has to be stepped by the caller.
    void Touch() {
        joystick->SetInput(engine::Vec2(0.f, 1.f));
        scene->Step(kDt);
        joystick->Release();
    }
};

TEST_F(GamePanelTest, ShowAndHideCarryTheJoystickAndRefreshTheInventoryAtOnce) {
    // Two listeners share one counter, so a single refresh that reaches both adds 2.
    int refreshed = 0;
    engine::Subscriptions subs;
    subs.Add(InventoryList::UpdatePlayerInventoryAction.Subscribe([&] { ++refreshed; }));
    subs.Add(InventoryList::UpdatePlayerInventoryAction.Subscribe([&] { ++refreshed; }));
    // Switched off beforehand, so that showing the panel has to be what brings it back.
    joystick->gameObject().SetActive(false);

    UIController::RequestShowAlone(UIPanelType::Game);
    EXPECT_EQ(refreshed, 2);  // every listener, in the same call
    EXPECT_TRUE(Active(panel->panelContainer));
    EXPECT_TRUE(Active(joystick));

    UIController::RequestShowAlone(UIPanelType::Store);
    EXPECT_FALSE(Active(panel->panelContainer));
    EXPECT_FALSE(Active(joystick));
    // Still 2: hiding the panel asks for no refresh.
    EXPECT_EQ(refreshed, 2);
}

TEST_F(GamePanelTest, MoveHintReturnsAfterEveryLocationChangeAndLeavesAtTheFirstTouch) {
    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::Hub);
    EXPECT_TRUE(Active(MoveHint()));
    Step(0.5f);
    EXPECT_FLOAT_EQ(MoveHint()->alpha, 1.f);

    Touch();
    // The two waits bracket the fade: after 0.25 s it is still running, and after 0.55 s in all
    // the object is off.
    Step(0.25f);
    EXPECT_TRUE(Active(MoveHint()));  // still fading out
    EXPECT_LT(MoveHint()->alpha, 1.f);
    Step(0.3f);
    EXPECT_FALSE(Active(MoveHint()));
    EXPECT_FLOAT_EQ(MoveHint()->alpha, 0.f);
    EXPECT_TRUE(panel->moveHided);

    // Further touches in the same location change nothing.
    Touch();
    Step(0.6f);
    EXPECT_FALSE(Active(MoveHint()));

    // The next location brings it back, and the next touch dismisses it again.
    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::World_01);
    EXPECT_FALSE(panel->moveHided);
    Step(0.5f);
    EXPECT_TRUE(Active(MoveHint()));
    EXPECT_FLOAT_EQ(MoveHint()->alpha, 1.f);
    Touch();
    Step(0.6f);
    EXPECT_FALSE(Active(MoveHint()));
}

TEST_F(GamePanelTest, MoveHintShownDuringItsFadeOutStaysOnScreen) {
    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::Hub);
    Step(0.5f);
    Touch();
    Step(0.2f);
    // The fade-out is dropped, not completed: its deactivation must never run.
    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::Hub);
    // Longer than what was left of the fade-out, so a callback that survived would have hidden the
    // hint by now.
    Step(1.f);
    EXPECT_TRUE(Active(MoveHint()));
    EXPECT_FLOAT_EQ(MoveHint()->alpha, 1.f);
}

TEST_F(GamePanelTest, StripIsShownInTheHubOnlyAndReloadedOnEveryLocationChange) {
    struct Case {
        WorldType world;
        bool shown;
    };
    for (Case c : {Case{WorldType::World_01, false}, Case{WorldType::Hub, true},
                   Case{WorldType::World_02, false}}) {
        SCOPED_TRACE(static_cast<int>(c.world));
        // The strip is loaded at level 2 and the data then moved to 4. The marker on shown[3], the
        // fourth division, proves that the event reloaded the strip, even in the worlds where its
        // container is hidden.
        Data().BattleZone.Level = 2;
        progression->Load();
        Data().BattleZone.Level = 4;  // changed behind the strip's back
        PlayerController::ChangedPlayerPositionAction.Invoke(c.world);
        EXPECT_EQ(Active(progression->container), c.shown);
        std::vector<LevelDivision*> shown = ShownDivisions();
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_TRUE(Active(shown[3]->imageCurrency));
    }
}

TEST_F(GamePanelTest, LevelStartLoadsTheStripAndShowsTheMoveHintUntilTheFirstTouch) {
    // Nothing is loaded or shown yet, so what follows is the work of the start event alone.
    EXPECT_TRUE(ShownDivisions().empty());
    EXPECT_FALSE(Active(MoveHint()));
    Data().BattleZone.Level = 3;
    GameManager::LevelStartAction.Invoke();
    std::vector<LevelDivision*> shown = ShownDivisions();
    ASSERT_EQ(shown.size(), 5u);
    // Divisions count from 0 and levels from 1, so level 3 is marked at index 2.
    EXPECT_TRUE(Active(shown[2]->imageCurrency));

    EXPECT_TRUE(Active(MoveHint()));
    EXPECT_FALSE(panel->moveHided);
    Step(0.5f);
    EXPECT_FLOAT_EQ(MoveHint()->alpha, 1.f);
    Step(3.f);
    EXPECT_TRUE(Active(MoveHint())) << "it waits for the player";
    Touch();
    Step(0.6f);
    EXPECT_FALSE(Active(MoveHint()));
}

TEST_F(GamePanelTest, WinningTheLastLevelOfAWorldRollsTheStripOverToTheNextWorld) {
    BattleZoneData& battle = Data().BattleZone;
    battle.Level = 5;
    battle.TotalLevel = 5;
    progression->Load();

    battle.Add();  // raises OnAddLevel with level 6 of a 5-level world

    EXPECT_EQ(battle.WorldType, WorldType::World_02);
    EXPECT_EQ(battle.Level, 1);
    // The strip is dealt again for the second world, 12 divisions instead of 5, and starts over at
    // its first one. The label follows the running total instead: 5 + 1 gives Level 6 although the
    // level within the world is 1.
    std::vector<LevelDivision*> shown = ShownDivisions();
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_TRUE(Active(shown[0]->imageDivision));
    EXPECT_TRUE(Active(shown[0]->imageCurrency));
    EXPECT_FALSE(Active(shown[1]->imageDivision));
    EXPECT_EQ(progression->worldImage->sprite, "w2");
    EXPECT_EQ(progression->worldNextImage->sprite, "w1");
    EXPECT_EQ(progression->levelText->text, "Level 6");
}

TEST_F(GamePanelTest, AttackHintFollowsItsWishOverSeveralFrames) {
    GamePanelController::ShowAttackTutorialAction.Invoke(true);
    scene->Step(kDt);
    // One frame moves it by dt x 10 of the way.
    EXPECT_NEAR(AttackAlpha(), 10.f * kDt, 1e-4f);
    // With kDt at 1/60 a frame covers 1/6 of what is left, so four frames reach 1 - (5/6)^4, about
    // 0.52.
    Step(3.f * kDt);
    EXPECT_GT(AttackAlpha(), 0.4f);
    EXPECT_LT(AttackAlpha(), 0.9f);
    Step(1.f);
    EXPECT_GT(AttackAlpha(), 0.99f);

    GamePanelController::ShowAttackTutorialAction.Invoke(false);
    scene->Step(kDt);
    // One frame down from nearly 1 leaves about 5/6, or 0.83, which lies between the two bounds.
    EXPECT_LT(AttackAlpha(), 0.9f);
    EXPECT_GT(AttackAlpha(), 0.7f);
    Step(1.f);
    EXPECT_LT(AttackAlpha(), 0.01f);
}

TEST_F(GamePanelTest, DisabledPanelIgnoresItsEvents) {
    panel->SetEnabled(false);
    // Three different events are sent, one for each thing the panel would change: the attack wish,
    // the hint and the strip.
    GamePanelController::ShowAttackTutorialAction.Invoke(true);
    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::Hub);
    GameManager::LevelStartAction.Invoke();
    Step(0.5f);
    EXPECT_FALSE(panel->showAttackTutorial);
    EXPECT_FALSE(Active(MoveHint()));
    EXPECT_TRUE(ShownDivisions().empty());

    panel->SetEnabled(true);
    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::Hub);
    Step(0.5f);
    Touch();  // the joystick is listened to again
    Step(0.6f);
    EXPECT_FALSE(Active(MoveHint()));
    EXPECT_TRUE(panel->moveHided);
}

}  // namespace
