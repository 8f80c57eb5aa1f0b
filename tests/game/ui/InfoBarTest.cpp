/*
 * Checks the info bar through static actions: a panel shown alone decides whether the bar is
 * visible, and becoming visible starts a slide from y 200 by way of -50 to rest at -128. The
 * mutant counter on the bar is checked separately, by changing the save and then raising the
 * action that announces the change. Positions and colours are final only after enough simulated
 * time has been stepped, so the length of each step is part of what is tested.
 */
#include <gtest/gtest.h>

#include "game/frame/GameManager.h"
#include "game/progress/MutantsData.h"
#include "tests/game/ui/GamePanelFixture.h"

namespace {

using InfoBarTest = GamePanelFixture;

float TopY(const engine::RectTransform* rect) {
    return rect->anchoredPosition.y;
}

TEST_F(InfoBarTest, StartsHiddenAndShowsOverThePanelsOfNormalPlayOnly) {
    EXPECT_FALSE(InfoBarShown());
    for (const auto& [type, name] : EnumNames<UIPanelType>::entries) {
        SCOPED_TRACE(name);
        bool expected = type == UIPanelType::Game || type == UIPanelType::Store ||
                        type == UIPanelType::FillResources || type == UIPanelType::UpgradeMutants;
        // Both starting states are tried, so a panel that merely leaves the bar as it was fails
        // one of the two checks.
        infoBar->Hide();
        UIController::ShowUIPanelAloneAction.Invoke(type);
        EXPECT_EQ(InfoBarShown(), expected);
        // And from a shown bar.
        infoBar->Show();
        UIController::ShowUIPanelAloneAction.Invoke(type);
        EXPECT_EQ(InfoBarShown(), expected);
    }
}

TEST_F(InfoBarTest, PanelsShownAlongOthersDoNotMoveIt) {
    UIController::ShowUIPanelAlongAction.Invoke(UIPanelType::Game);
    EXPECT_FALSE(InfoBarShown());
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
    // Shown alone, LevelResult would hide the bar; shown along another panel it must leave it
    // visible.
    UIController::ShowUIPanelAlongAction.Invoke(UIPanelType::LevelResult);
    EXPECT_TRUE(InfoBarShown());
}

TEST_F(InfoBarTest, SlidesInOnceFromAboveAndNotAgainWhileShown) {
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
    EXPECT_FLOAT_EQ(TopY(topBar), 200.f);
    EXPECT_FLOAT_EQ(topBar->anchoredPosition.x, 0.f);
    Step(0.2f);
    float midway = TopY(topBar);
    // The first leg lasts 0.4 s, so 0.2 s in the bar must be strictly between 200 and -50.
    EXPECT_LT(midway, 200.f);
    EXPECT_GT(midway, -50.f);

    // Another panel of normal play during the slide does not restart it.
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::UpgradeMutants);
    EXPECT_FLOAT_EQ(TopY(topBar), midway);
    Step(0.2f);
    EXPECT_NEAR(TopY(topBar), -50.f, 0.01f);
    // The second leg covers the remaining 78 units, from -50 to -128, within 0.15 s.
    Step(0.15f);
    EXPECT_NEAR(TopY(topBar), -128.f, 0.01f);

    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Store);
    Step(0.5f);
    EXPECT_NEAR(TopY(topBar), -128.f, 0.01f);

    // Hidden by the pop-up, it slides in again for the next game panel.
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::BattlePopUp);
    EXPECT_FALSE(InfoBarShown());
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
    EXPECT_FLOAT_EQ(TopY(topBar), 200.f);
    Step(0.6f);
    EXPECT_NEAR(TopY(topBar), -128.f, 0.01f);
}

TEST_F(InfoBarTest, HidingDuringTheSlideAndShowingAgainStartsAFreshSlide) {
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
    Step(0.3f);
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::LevelResult);
    Step(0.05f);
    // The old slide began 0.35 s ago; left alive, its second leg would start 0.05 s into the new
    // slide.
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
    EXPECT_FLOAT_EQ(TopY(topBar), 200.f);
    // The first slide's second leg must not cut in (it was killed with its first leg).
    Step(0.3f);
    EXPECT_GT(TopY(topBar), -50.f);
    // That makes 0.6 s for the new slide, past the 0.55 s both legs need.
    Step(0.3f);
    EXPECT_NEAR(TopY(topBar), -128.f, 0.01f);
}

TEST_F(InfoBarTest, MutantCounterShowsRecruitedAgainstOpenSlots) {
    struct Case {
        int recruited;
        int slots;
        const char* text;
        bool red;
        float alpha;
    };
    // The text is red when no slot is free, so 0/0 counts as full; with no slots at all the
    // counter is also fully transparent.
    const Case cases[] = {
        {3, 3, "3/3", true, 1.f},
        {1, 3, "1/3", false, 1.f},
        {0, 2, "0/2", false, 1.f},
        {0, 0, "0/0", true, 0.f},
    };
    // Recruits are taken from the front of this array, so a case may ask for at most three.
    const MutantType kinds[] = {MutantType::Angel, MutantType::Storm, MutantType::Wolverine};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this the recruits of the previous case would still be counted.
        Data().MutantsData.mutantDatas.clear();
        for (int i = 0; i < c.recruited; ++i)
            Recruit(kinds[i]);
        OpenSlots(c.slots);
        infoBar->UpdateMutantData();
        EXPECT_EQ(counter->mutantsCounterText->text, c.text);
        // The text changes at once but the colour fades, so it is read after the fade has had time
        // to end.
        Step(0.3f);
        engine::Color color = counter->mutantsCounterText->color;
        // Red and white both have r at 1; g is what tells them apart.
        EXPECT_FLOAT_EQ(color.g, c.red ? 0.f : 1.f);
        EXPECT_FLOAT_EQ(color.r, 1.f);
        EXPECT_FLOAT_EQ(counter->canvasGroup->alpha, c.alpha);
    }
}

TEST_F(InfoBarTest, CounterFollowsRecruitsSlotsAndTheLoadedRecord) {
    OpenSlots(2);
    GameManager::PlayerLoadedAction.Invoke();
    EXPECT_EQ(counter->mutantsCounterText->text, "0/2");

    Recruit(MutantType::Storm);
    MutantsData::MutantDataAdded.Invoke();
    EXPECT_EQ(counter->mutantsCounterText->text, "1/2");

    Recruit(MutantType::Angel);
    MutantsData::MutantDataAdded.Invoke();
    Step(0.1f);  // turning red ...
    // A third slot makes 2/3, so the counter must go back to white while the fade for 2/2 is still
    // running.
    OpenSlots(3);
    TrainingZone::OnOpenedSlotAction.Invoke();
    EXPECT_EQ(counter->mutantsCounterText->text, "2/3");
    Step(0.3f);  // ... the running colour fade gave way to the new one
    EXPECT_EQ(counter->mutantsCounterText->color, (engine::Color{1.f, 1.f, 1.f, 1.f}));

    // The counter runs while the bar is hidden, and stops with the bar's component.
    EXPECT_FALSE(InfoBarShown());
    infoBar->SetEnabled(false);
    // The save now holds three recruits, so a text still at 2/3 proves that the counter no longer
    // listens.
    Recruit(MutantType::Wolverine);
    MutantsData::MutantDataAdded.Invoke();
    EXPECT_EQ(counter->mutantsCounterText->text, "2/3");
}

}  // namespace
