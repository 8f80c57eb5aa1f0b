/*
 * Plays a session from the hub into a battle and back, and compares what is shown with what is
 * stored. SetUp starts the session, looks up the zone, the hero and the tracker, and leaves
 * handlers that copy shown panels and floating labels into vectors. The tests set these against
 * the player's record, the tracker's tally and the lines of the analytics file. RunUntil takes an
 * absolute session time, so a wait is written as the current time plus a delay. EnterFirstLevel
 * has to run before WalkIntoStartTrigger, because the trigger is looked up inside the loaded
 * level.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/BattleZone.h"
#include "game/combat/Bot.h"
#include "game/combat/EnterBattleZone.h"
#include "game/combat/HealthBar.h"
#include "game/combat/HeroStats.h"
#include "game/combat/HitPointController.h"
#include "game/combat/Level.h"
#include "game/combat/LevelTracker.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/ui/LevelResultContent.h"
#include "game/ui/LevelResultPanel.h"
#include "game/ui/RewardItem.h"
#include "support/SessionFixture.h"

namespace {

// The real game: from the hub into the first level, the fight's start, the result panel and
// the way back.
class BattleSessionTest : public SessionFixture {
protected:
    void SetUp() override {
        Begin();
        session->Start();
        RunUntil(7.0);
        zone = session->World().FindObjectOfType<BattleZone>(true);
        hero = session->World().FindObjectOfType<PlayerController>(true);
        tracker = session->World().FindObjectOfType<LevelTracker>(true);
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(tracker, nullptr);
        // Subscribed after the seven seconds of start-up, so panels and labels hold nothing from
        // that run. A test may therefore call panels.back() only after something has been shown,
        // since back() on an empty vector is undefined.
        subs.Add(UIController::ShowUIPanelAloneAction,
                 [this](UIPanelType t) { panels.push_back(t); });
        subs.Add(HitPoints::HitPointController::PlayHitPointStringAction,
                 [this](engine::Vec3 at, std::string_view text, engine::Color color,
                        std::string_view, float) {
                     // The text arrives as a view, so it is copied into a string that stays valid
                     // after the handler returns.
                     labels.emplace_back(text);
                     labelColors.push_back(color);
                     labelAt.push_back(at);
                 });
    }
    // The handlers capture this and write into the fixture's vectors, so they have to be gone
    // before the fixture is destroyed.
    void TearDown() override { subs.Clear(); }

    // Reads the whole file again on every call, so a test can compare counts before and after a
    // wait. A file that does not exist yet gives an empty list.
    std::vector<std::string> AnalyticsLines() const {
        std::ifstream in(dir.Path() / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Enters through the hub's zone and waits for the teleport and the location change panel.
    void EnterFirstLevel() {
        auto* entry = session->World().FindObjectOfType<EnterBattleZone>(true);
        ASSERT_NE(entry, nullptr);
        entry->EnterBattle();
        ASSERT_NE(zone->Level(), nullptr);
        // Covers the hero's half second in the hub and the change panel. Once it is over, the Game
        // panel has to be the last one shown.
        RunUntil(session->Time() + 2.2);
        ASSERT_EQ(panels.back(), UIPanelType::Game);
    }
    // Puts the hero straight onto the level's StartTrigger and runs 0.2 s so that the contact is
    // noticed. To enter a second time, a test first moves the hero away, for example to the spawn
    // point.
    void WalkIntoStartTrigger() {
        engine::GameObject* trigger =
            zone->Level()->gameObject().transform().Find("StartTrigger")
                ? &zone->Level()->gameObject().transform().Find("StartTrigger")->gameObject()
                : nullptr;
        ASSERT_NE(trigger, nullptr);
        hero->transform().SetPosition(trigger->transform().position());
        RunUntil(session->Time() + 0.2);
    }

    BattleZone* zone = nullptr;
    PlayerController* hero = nullptr;
    LevelTracker* tracker = nullptr;
    engine::Subscriptions subs;
    std::vector<UIPanelType> panels;
    std::vector<std::string> labels;
    std::vector<engine::Color> labelColors;
    std::vector<engine::Vec3> labelAt;
};

TEST_F(BattleSessionTest, EntryBuildsTheLevelReportsItsStartAndTeleportsTheHero) {
    auto* entry = session->World().FindObjectOfType<EnterBattleZone>(true);
    ASSERT_NE(entry, nullptr);
    entry->EnterBattle();
    ASSERT_NE(zone->Level(), nullptr);
    EXPECT_EQ(zone->Level()->WorldType, WorldType::World_01);
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.back(), UIPanelType::ChangeLocation);
    // The hero waits 500 ms in the hub.
    RunUntil(session->Time() + 0.45);
    // At 0.45 s the 0.5 s wait is still running, so the hero is near the hub's origin. The next
    // 0.2 s bring the total to 0.65 s, past the teleport.
    EXPECT_LT(hero->transform().position().x, 100.f);
    RunUntil(session->Time() + 0.2);
    EXPECT_NEAR(hero->transform().position().x, zone->Level()->SpawnPoint->position().x, 0.5f);
    EXPECT_EQ(hero->CurrencyWorld, WorldType::World_01);

    std::vector<std::string> lines = AnalyticsLines();
    // The start is reported on entry, before the hero has touched the start trigger.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"level_started\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"level\":1"), std::string::npos);

    // A second load replaces the first level with all it holds and reports a new start.
    engine::Ref<Level> first(zone->Level());
    zone->LoadLevel();
    RunUntil(session->Time() + 0.1);
    // The reference reads null once the level is destroyed, which lets the test see the removal
    // without touching a dead object.
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_NE(zone->Level(), nullptr);
    EXPECT_EQ(AnalyticsLines().size(), 2u);
}

TEST_F(BattleSessionTest, TheStartTriggerBeginsTheFightAndPaysTheBaseRewardOnce) {
    EnterFirstLevel();
    const int money = Record()->Inventory.GetResourceCount(ResourceType::Money);
    const int level = Record()->HeroData.Level;
    const int xp = Record()->HeroData.XP;
    int battles = 0;
    subs.Add(BattleZone::BeginBattleAction, [&] { ++battles; });

    WalkIntoStartTrigger();
    EXPECT_TRUE(zone->IsLevelStarted());
    EXPECT_EQ(battles, 1);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], "ATTACK!!!");
    EXPECT_EQ(labelColors[0], (engine::Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(Record()->Inventory.GetResourceCount(ResourceType::Money), money + 25);
    // The 50 points may complete a level, in which case the stored XP need not be 50 higher; a
    // higher hero level is accepted instead. The tracker's tally below is 50 either way.
    EXPECT_TRUE(Record()->HeroData.XP == xp + 50 || Record()->HeroData.Level > level);
    EXPECT_EQ(tracker->CountOf(ResultReward::Money), 25);
    EXPECT_EQ(tracker->CountOf(ResultReward::XP), 50);

    // Leaving and coming back during the fight changes nothing.
    hero->transform().SetPosition(zone->Level()->SpawnPoint->position());
    RunUntil(session->Time() + 0.2);
    WalkIntoStartTrigger();
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_EQ(Record()->Inventory.GetResourceCount(ResourceType::Money), money + 25);
    EXPECT_EQ(tracker->CountOf(ResultReward::Money), 25);

    // The level's end clears the fight; the hero's death ends it as lost.
    hero->HeroStats()->Damage(nullptr, 100000);
    EXPECT_FALSE(zone->IsLevelStarted());
    EXPECT_TRUE(zone->Level()->IsFinished());
}

TEST_F(BattleSessionTest, KillingEveryEnemyWinsTheLevelAndTheResultLeadsBackToTheHub) {
    EnterFirstLevel();
    WalkIntoStartTrigger();
    // This pointer is used again after the return to the hub, so the test relies on the level
    // staying loaded until then.
    Level* level = zone->Level();
    ASSERT_FALSE(level->enemies.empty());
    // The damage is far above a fighter's health, so one hit kills. A death must leave
    // level->enemies unchanged while this loop walks it.
    for (Bot* enemy : level->enemies)
        enemy->HeroStats()->Damage(hero->HeroStats(), 100000);
    EXPECT_FALSE(zone->IsLevelStarted());
    // The win is stored about one second after the last kill: not yet at 0.9 s, done at 1.1 s.
    RunUntil(session->Time() + 0.9);
    EXPECT_EQ(Record()->BattleZone.Level, 1);
    RunUntil(session->Time() + 0.2);
    EXPECT_EQ(Record()->BattleZone.Level, 2);
    EXPECT_EQ(Record()->BattleZone.TotalLevel, 2);
    std::vector<std::string> lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("\"level_completed\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"level\":1"), std::string::npos);

    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.back(), UIPanelType::LevelResult);
    auto* panel = session->World().FindObjectOfType<LevelResultPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Result(), LevelResult::Win);
    ASSERT_NE(panel->resultTitleText, nullptr);
    EXPECT_EQ(panel->resultTitleText->text, "Win!");
    auto* content = panel->resultContent;
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->levelText->text, std::to_string(Record()->HeroData.Level) + " LVL");
    // Money and experience are listed; the level entry only shows the new-level block.
    int shown = 0;
    for (RewardItem* item : content->rewardItems)
        shown += item->IsBusy() ? 1 : 0;
    // Counts the tracker's entries without the level entry. With money, XP and a new level
    // collected, three entries give two busy items. The base reward alone brings money and XP,
    // hence the minimum of two below.
    int expected = 0;
    for (const ResultRewardCollect& entry : tracker->ResultRewardCollects)
        expected += entry.ResultReward == ResultReward::Level ? 0 : 1;
    EXPECT_EQ(shown, expected);
    EXPECT_GE(shown, 2);
    EXPECT_EQ(content->newLevelContainer->gameObject().activeSelf(),
              tracker->Has(ResultReward::Level));
    // The first item shows the first tracker entry, with the kill rewards already added to its
    // count. This holds as long as the first entry is not the level one, which gets no item.
    EXPECT_EQ(content->rewardItems[0]->countText->text,
              "+" + std::to_string(tracker->ResultRewardCollects[0].Count));

    // Get: the location change panel, then the hub.
    panel->OnGet();
    EXPECT_EQ(panels.back(), UIPanelType::ChangeLocation);
    RunUntil(session->Time() + 2.5);
    EXPECT_EQ(hero->CurrencyWorld, WorldType::Hub);
    EXPECT_LT(std::abs(hero->transform().position().x), 30.f);
    EXPECT_EQ(panels.back(), UIPanelType::Game);
    // The won level stays won: nothing more is reported or advanced.
    level->CheckLevelEnd();
    // Longer than the one-second win delay, so a second win set off by the extra check would have
    // shown up by now.
    RunUntil(session->Time() + 1.5);
    EXPECT_EQ(Record()->BattleZone.Level, 2);
    EXPECT_EQ(AnalyticsLines().size(), 2u);
}

TEST_F(BattleSessionTest, AFinishedLevelDoesNotStartAgainWhenTheTriggerIsEnteredAgain) {
    EnterFirstLevel();
    WalkIntoStartTrigger();
    int battles = 0;
    // Added after the real start, so the count stays at zero unless the finished level starts
    // again.
    subs.Add(BattleZone::BeginBattleAction, [&] { ++battles; });
    for (Bot* enemy : zone->Level()->enemies)
        enemy->HeroStats()->Damage(hero->HeroStats(), 100000);
    ASSERT_TRUE(zone->Level()->IsFinished());
    RunUntil(session->Time() + 0.4);  // the kill rewards are credited
    const int money = Record()->Inventory.GetResourceCount(ResourceType::Money);
    const int xp = Record()->HeroData.XP;
    const int level = Record()->HeroData.Level;
    const int tallyMoney = tracker->CountOf(ResultReward::Money);
    const int tallyXp = tracker->CountOf(ResultReward::XP);
    // Other floating texts may already be in the list, so the test compares with this count
    // instead of expecting a fixed number.
    const size_t shown = labels.size();

    // Won, the result panel not yet up: back out and into the trigger.
    hero->transform().SetPosition(zone->Level()->SpawnPoint->position());
    // The steps must stay inside the win delay: 0.4 s, 0.1 s here and 0.2 s in the trigger make
    // 0.7 s after the kills, before the panel is due at about one second. The last wait brings it
    // to 1.7 s, when the panel must be up.
    RunUntil(session->Time() + 0.1);
    WalkIntoStartTrigger();
    EXPECT_NE(panels.back(), UIPanelType::LevelResult);
    EXPECT_EQ(battles, 0);
    EXPECT_FALSE(zone->IsLevelStarted());
    EXPECT_EQ(labels.size(), shown);
    EXPECT_EQ(Record()->Inventory.GetResourceCount(ResourceType::Money), money);
    EXPECT_EQ(Record()->HeroData.XP, xp);
    EXPECT_EQ(Record()->HeroData.Level, level);
    EXPECT_EQ(tracker->CountOf(ResultReward::Money), tallyMoney);
    EXPECT_EQ(tracker->CountOf(ResultReward::XP), tallyXp);
    RunUntil(session->Time() + 1.0);
    EXPECT_EQ(panels.back(), UIPanelType::LevelResult);
    EXPECT_FALSE(zone->IsLevelStarted());
}

TEST_F(BattleSessionTest, TheHerosDeathLosesTheLevelAfterThreeSeconds) {
    EnterFirstLevel();
    WalkIntoStartTrigger();
    hero->HeroStats()->Damage(nullptr, 100000);
    // Brackets the three-second delay: at 2.9 s only the start has been reported, at 3.1 s the
    // loss as well.
    RunUntil(session->Time() + 2.9);
    EXPECT_EQ(AnalyticsLines().size(), 1u);
    RunUntil(session->Time() + 0.2);
    std::vector<std::string> lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("\"level_failed\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"level\":1"), std::string::npos);
    auto* panel = session->World().FindObjectOfType<LevelResultPanel>(true);
    EXPECT_EQ(panel->resultTitleText->text, "Lose!");
    EXPECT_EQ(Record()->BattleZone.Level, 1);
    // Enemies that die after the loss do not win it.
    for (Bot* enemy : zone->Level()->enemies)
        enemy->HeroStats()->Damage(nullptr, 100000);
    // A win would be stored after about one second, so 1.5 s is enough to see that none comes.
    RunUntil(session->Time() + 1.5);
    EXPECT_EQ(Record()->BattleZone.Level, 1);
}

// The hero's health shows as a ring under its feet for the whole of a battle, never in the hub.
TEST_F(BattleSessionTest, TheHerosHealthBarShowsInBattleOnly) {
    HealthBar* bar = hero->HeroStats()->healthBar;
    ASSERT_NE(bar, nullptr);
    // Reads both positions anew on each call and compares only x and z, so the ring's height does
    // not matter.
    auto underTheHero = [&] {
        const engine::Vec3 at = hero->transform().position(), ring = bar->transform().position();
        return std::abs(at.x - ring.x) < 0.05f && std::abs(at.z - ring.z) < 0.05f;
    };
    EXPECT_FALSE(bar->IsShown()) << "in the hub";

    EnterFirstLevel();
    ASSERT_TRUE(bar->IsShown());
    EXPECT_TRUE(underTheHero()) << "it is under the hero at once, not sliding from the hub";
    EXPECT_FLOAT_EQ(bar->healthSliderMain->fillAmount, 1.f);
    EXPECT_GT(bar->healthSliderMain->color.g, bar->healthSliderMain->color.r)
        << "in the player's side colour";

    WalkIntoStartTrigger();
    const int max = hero->HeroStats()->MaxHealth;
    // A quarter of the health wounds the hero without killing it; with a maximum of 100 the hit is
    // 25 and the ring drops to about 0.75.
    hero->HeroStats()->Damage(nullptr, max / 4);
    RunUntil(session->Time() + 4.0);  // longer than a wounded person's bar would wait
    EXPECT_TRUE(bar->IsShown());
    EXPECT_TRUE(underTheHero());
    // Compared with the current health, not with a fixed three quarters, because the health may
    // change further during the four seconds.
    EXPECT_NEAR(bar->healthSliderMain->fillAmount,
                static_cast<float>(hero->HeroStats()->Health) / static_cast<float>(max), 0.01f);

    hero->HeroStats()->Damage(nullptr, 100000);
    // Past the three-second delay of a loss, so the result panel is up before OnGet is called.
    RunUntil(session->Time() + 3.2);
    auto* panel = session->World().FindObjectOfType<LevelResultPanel>(true);
    ASSERT_NE(panel, nullptr);
    panel->OnGet();
    RunUntil(session->Time() + 2.5);
    ASSERT_EQ(hero->CurrencyWorld, WorldType::Hub);
    EXPECT_FALSE(bar->IsShown()) << "back in the hub";
}

}  // namespace
