/*
 * Checks the strip of level divisions for the current world: which are marked as reached or
 * current, how tall they are, where they sit and how the pool behind them is reused. A test
 * changes the save or the spacing, calls Load and reads the shown divisions back; two helpers
 * condense them into a string and a list of heights. The pool grows when a world needs more
 * divisions and hides the surplus when it needs fewer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/GamePanelFixture.h"

namespace {

class LevelProgressionTest : public GamePanelFixture {
protected:
    // One letter per shown division: '#' reached, '@' reached and current, '.' not reached.
    std::string Marks() const {
        std::string marks;
        for (LevelDivision* d : ShownDivisions()) {
            bool reached = Active(d->imageDivision);
            bool current = Active(d->imageCurrency);
            // The '!' stands for current but not reached, which no expected string contains, so
            // that state shows up as a mismatch.
            marks += current ? (reached ? '@' : '!') : (reached ? '#' : '.');
        }
        return marks;
    }
    std::vector<float> Heights() const {
        std::vector<float> heights;
        for (LevelDivision* d : ShownDivisions())
            heights.push_back(d->layoutElement->preferredHeight);
        return heights;
    }
};

TEST_F(LevelProgressionTest, DivisionsMarkReachedAndCurrentLevelsOfTheWorld) {
    struct Case {
        int worldLevel;
        const char* marks;
        std::vector<float> heights;
    };
    // The current level is the last one reached, and its division is 76 high against 64 for the
    // others.
    const Case cases[] = {
        {1, "@....", {76, 64, 64, 64, 64}},
        {3, "##@..", {64, 64, 76, 64, 64}},
        {5, "####@", {64, 64, 64, 64, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldLevel);
        Data().BattleZone.Level = c.worldLevel;
        progression->Load();
        EXPECT_EQ(Marks(), c.marks);
        EXPECT_EQ(Heights(), c.heights);
    }
}

TEST_F(LevelProgressionTest, PoolGrowsForALongWorldAndReloadsHideTheRest) {
    // Ten divisions exist before the first Load, and none of them is shown yet.
    ASSERT_EQ(progression->levelDivisions.size(), 10u);
    EXPECT_TRUE(ShownDivisions().empty());

    BattleZoneData& battle = Data().BattleZone;
    battle.WorldType = WorldType::World_02;
    battle.Level = 12;
    // Level counts within the world and decides the marks; TotalLevel is what the label prints,
    // hence "Level 17" beside twelve divisions.
    battle.TotalLevel = 17;
    progression->Load();
    EXPECT_EQ(progression->levelDivisions.size(), 12u);
    EXPECT_EQ(Marks(), "###########@");
    EXPECT_EQ(progression->worldImage->sprite, "w2");
    // After the second world the strip announces the first one again.
    EXPECT_EQ(progression->worldNextImage->sprite, "w1");
    EXPECT_EQ(progression->levelText->text, "Level 17");
    // The new divisions were made under the strip's container, after the first ten.
    EXPECT_EQ(progression->levelDivisions[11]->transform().parent(),
              progression->divisionsContainer);

    battle.WorldType = WorldType::World_01;
    battle.Level = 2;
    progression->Load();
    EXPECT_EQ(progression->levelDivisions.size(), 12u);  // never shrinks
    EXPECT_EQ(Marks(), "#@...");
    // The shown ones are the first of the pool, so the row keeps its order.
    for (size_t i = 0; i < progression->levelDivisions.size(); ++i)
        EXPECT_EQ(progression->levelDivisions[i]->IsBusy(), i < 5) << i;
    EXPECT_EQ(progression->worldImage->sprite, "w1");
    EXPECT_EQ(progression->worldNextImage->sprite, "w2");
}

TEST_F(LevelProgressionTest, SpacingLaysTheRowOutCentred) {
    progression->divisionSpacing = 48.f;
    progression->Load();
    std::vector<float> xs;
    for (LevelDivision* d : ShownDivisions())
        xs.push_back(d->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x);
    // Five divisions 48 apart span 4 * 48 = 192, so the first sits at -192 / 2 = -96 and the third
    // at 0.
    EXPECT_EQ(xs, (std::vector<float>{-96, -48, 0, 48, 96}));
}

}  // namespace
