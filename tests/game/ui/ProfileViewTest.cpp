#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "tests/game/ui/GamePanelFixture.h"

namespace {

// The profile sits on the info bar, which is shown here as for the game panel.
class ProfileViewTest : public GamePanelFixture {
protected:
    void SetUp() override {
        GamePanelFixture::SetUp();
        UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
        Step(1.f);
    }
    std::vector<TitleXPItem*> BusyBadges() const {
        std::vector<TitleXPItem*> busy;
        for (TitleXPItem* item : profile->titleXPItems) {
            if (item->IsBusy())
                busy.push_back(item);
        }
        return busy;
    }
    float Bar() const { return profile->sliderProgress->value(); }
    const std::string& Counter() const { return profile->xpCounterText->text; }
    const std::string& LevelLabel() const { return profile->levelText->text; }
};

TEST_F(ProfileViewTest, ShowsTheRecordWhenItComesOnScreen) {
    ASSERT_EQ(profile->titleXPItems.size(), 5u);
    EXPECT_TRUE(BusyBadges().empty());
    EXPECT_EQ(LevelLabel(), "1 lv.");
    EXPECT_FLOAT_EQ(profile->sliderProgress->maxValue(), 100.f);
    EXPECT_EQ(Counter(), "0/100");

    // Gains while the bar is hidden fly no badge; the bar shows them when it is back.
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::BattlePopUp);
    playerStorage.AddXP(40);
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
    EXPECT_TRUE(BusyBadges().empty());
    Step(0.3f);
    EXPECT_FLOAT_EQ(Bar(), 40.f);
    EXPECT_EQ(Counter(), "40/100");
}

TEST_F(ProfileViewTest, TwoQuickGainsUseTwoBadgesAndTheBarMovesWhenTheyEnd) {
    playerStorage.AddXP(30);
    Step(0.1f);
    playerStorage.AddXP(20);
    std::vector<TitleXPItem*> busy = BusyBadges();
    ASSERT_EQ(busy.size(), 2u);
    EXPECT_EQ(busy[0]->xpText->text, "+<color=#4FD8F7>30</color><size=26>XP</size>");
    EXPECT_EQ(busy[1]->xpText->text, "+<color=#4FD8F7>20</color><size=26>XP</size>");

    Step(0.6f);  // 0.7 s after the first gain: both badges still up, the bar untouched
    EXPECT_EQ(BusyBadges().size(), 2u);
    EXPECT_FLOAT_EQ(Bar(), 0.f);
    EXPECT_EQ(Counter(), "0/100");

    Step(0.15f);  // the first badge has ended (0.8 s): the bar runs to the saved total
    EXPECT_EQ(BusyBadges().size(), 1u);
    EXPECT_GT(Bar(), 0.f);
    Step(0.4f);  // the second badge's end (0.9 s) ran it once more
    EXPECT_FLOAT_EQ(Bar(), 50.f);
    EXPECT_EQ(Counter(), "50/100");
    EXPECT_TRUE(BusyBadges().empty());
    EXPECT_EQ(LevelLabel(), "1 lv.");
}

// Gains quicker than a badge's life (one every hit of the hero): the badges that are up at
// the same time sit in rows of their own, a badge's height apart, so that their texts never
// run into each other while they fly sideways; a freed row is taken again.
TEST_F(ProfileViewTest, BadgesOfQuickGainsSitInRowsOfTheirOwn) {
    std::vector<TitleXPItem*> order;
    for (int frame = 0; frame < 120; ++frame) {
        if ((frame % 12 == 0 && frame < 48) || frame == 54) {
            const std::vector<TitleXPItem*> before = BusyBadges();
            playerStorage.AddXP(1);
            for (TitleXPItem* item : BusyBadges()) {
                if (std::find(before.begin(), before.end(), item) == before.end())
                    order.push_back(item);
            }
        }
        Step(1.f / 60.f);
        const std::vector<TitleXPItem*> up = BusyBadges();
        for (size_t i = 0; i < up.size(); ++i) {
            for (size_t j = i + 1; j < up.size(); ++j) {
                const float apart = std::abs(up[i]->rectTransform->anchoredPosition.y -
                                             up[j]->rectTransform->anchoredPosition.y);
                EXPECT_GE(apart, up[i]->rectTransform->sizeDelta.y - 1e-3f) << "frame " << frame;
            }
        }
    }
    ASSERT_EQ(order.size(), 5u);
    const float height = order[0]->rectTransform->sizeDelta.y;
    EXPECT_FLOAT_EQ(order[0]->rectTransform->anchoredPosition.y, 0.f);
    EXPECT_FLOAT_EQ(order[1]->rectTransform->anchoredPosition.y, -height);
    EXPECT_FLOAT_EQ(order[3]->rectTransform->anchoredPosition.y, -3.f * height);
    // The first badge had ended (0.8 s) when the fifth came up (0.9 s): its row is free again.
    EXPECT_FLOAT_EQ(order[4]->rectTransform->anchoredPosition.y, 0.f);
    EXPECT_TRUE(BusyBadges().empty());
}

TEST_F(ProfileViewTest, CounterCountsAlongTheBar) {
    playerStorage.AddXP(60);
    Step(0.8f);  // the badge ends; the bar starts
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        scene->Step(kDt);
        seen.insert(Counter());
    }
    EXPECT_GT(seen.size(), 3u);  // intermediate values, not just the end
    EXPECT_EQ(Counter(), "60/100");
}

TEST_F(ProfileViewTest, LevelUpUpdatesAtOnceWithoutABadge) {
    playerStorage.AddXP(90);
    Step(1.5f);
    ASSERT_FLOAT_EQ(Bar(), 90.f);

    playerStorage.AddXP(10);  // exactly the rest: level 2, XP back to 0, change 0
    EXPECT_TRUE(BusyBadges().empty());
    EXPECT_EQ(LevelLabel(), "2 lv.");
    EXPECT_FLOAT_EQ(profile->sliderProgress->maxValue(), 200.f);
    Step(0.3f);
    EXPECT_FLOAT_EQ(Bar(), 0.f);
    EXPECT_EQ(Counter(), "0/200");

    // A level-up with XP left over flies a badge for the rest only.
    playerStorage.AddXP(230);
    ASSERT_EQ(BusyBadges().size(), 1u);
    EXPECT_EQ(BusyBadges()[0]->xpText->text, "+<color=#4FD8F7>30</color><size=26>XP</size>");
    EXPECT_EQ(LevelLabel(), "3 lv.");
    Step(1.1f);
    EXPECT_EQ(Counter(), "30/300");
}

TEST_F(ProfileViewTest, PoolGrowsWhenEveryBadgeIsUp) {
    for (int i = 1; i <= 7; ++i)
        playerStorage.AddXP(i);
    EXPECT_EQ(profile->titleXPItems.size(), 7u);
    EXPECT_EQ(BusyBadges().size(), 7u);
    for (TitleXPItem* item : profile->titleXPItems)
        EXPECT_EQ(item->transform().parent(), profile->titleXPContainer);
    Step(1.1f);
    EXPECT_TRUE(BusyBadges().empty());
    Step(0.3f);
    EXPECT_FLOAT_EQ(Bar(), 28.f);

    // Freed badges are taken again before the pool grows.
    playerStorage.AddXP(1);
    EXPECT_EQ(profile->titleXPItems.size(), 7u);
    EXPECT_EQ(BusyBadges().size(), 1u);
}

TEST_F(ProfileViewTest, BadgeFadesHoldsAndFliesSidewaysThenFreesItself) {
    TitleXPItem* badge = profile->GetTitleXPItem();
    badge->rectTransform->anchoredPosition = engine::Vec2(40.f, 40.f);
    int ended = 0;
    badge->Show(15, [&] { ++ended; });
    EXPECT_TRUE(badge->IsBusy());
    EXPECT_EQ(badge->rectTransform->anchoredPosition, engine::Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(badge->canvasGroup->alpha, 0.f);

    Step(0.2f);
    EXPECT_FLOAT_EQ(badge->canvasGroup->alpha, 1.f);
    Step(0.15f);
    EXPECT_NEAR(badge->rectTransform->anchoredPosition.x, 100.f, 1e-3f);
    Step(0.25f);  // 0.6 s: the hold ends
    EXPECT_FLOAT_EQ(badge->canvasGroup->alpha, 1.f);
    Step(0.1f);
    EXPECT_NEAR(badge->rectTransform->anchoredPosition.x, -135.f, 1e-3f);
    EXPECT_TRUE(badge->IsBusy());
    EXPECT_LT(badge->canvasGroup->alpha, 1.f);
    EXPECT_GT(badge->canvasGroup->alpha, 0.f);
    EXPECT_EQ(ended, 0);
    Step(0.1f);  // 0.8 s
    EXPECT_FALSE(badge->IsBusy());
    EXPECT_FLOAT_EQ(badge->canvasGroup->alpha, 0.f);
    EXPECT_EQ(ended, 1);
    Step(1.f);
    EXPECT_EQ(ended, 1);
}

TEST_F(ProfileViewTest, ProfileShakesAndSettlesAtExactlyItsOwnScale) {
    playerStorage.AddXP(5);
    Step(0.8f);  // the badge ends: update and shake
    Step(0.2f);
    EXPECT_NE(profile->mainContainer->localScale(), engine::Vec3(1.f));
    Step(0.6f);
    EXPECT_EQ(profile->mainContainer->localScale(), engine::Vec3(1.f));
}

}  // namespace
