#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/combat/BattleZone.h"
#include "game/combat/Bot.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Level.h"
#include "game/frame/UIController.h"
#include "game/hero/Attacker.h"
#include "game/hero/PlayerController.h"
#include "game/ui/LevelResultPanel.h"
#include "support/RunBinary.h"
#include "support/SessionFixture.h"

namespace {

// Both runs begin as a new player in the hub: from the spawn point (0, 0, -6) north onto the
// battle entry's ring at (0, 0, 3), standing there until the ring fills; the level is built and
// the hero is teleported to its spawn point, 4 m behind the fight's start trigger.
const char* kIntoTheFirstLevel =
    "{\"t\":7.0,\"stick\":[0,1]}\n"
    "{\"t\":8.8,\"release\":true}\n";

// In the level: through the start trigger, between the middle and the right crate (collecting
// all three on the way), to 5.9 m from the soldier, and letting go: the hero throws.
const char* kFight =
    "{\"t\":11.5,\"stick\":[0.158,0.9874]}\n"
    "{\"t\":14.05,\"release\":true}\n"
    "{\"t\":21.0,\"button\":\"GetButton\"}\n";

// In the level: into the soldier's range but not the hero's, and standing there.
const char* kStand =
    "{\"t\":11.5,\"stick\":[0,1]}\n"
    "{\"t\":12.7,\"release\":true}\n"
    "{\"t\":23.0,\"button\":\"GetButton\"}\n";

class BattleRunTest : public SessionFixture {
protected:
    void Play(const std::string& timeline) {
        testutil::WriteFile(dir / "input.jsonl", timeline);
        CommandLine o = Options();
        o.input = (dir / "input.jsonl").string();
        Begin(o);
        subs.Add(UIController::ShowUIPanelAloneAction,
                 [this](UIPanelType t) { panels.push_back(t); });
        session->Start();
        RunUntil(7.0);
        hero = session->World().FindObjectOfType<PlayerController>(true);
        zone = session->World().FindObjectOfType<BattleZone>(true);
        attacker = session->World().FindObjectOfType<Attacker>(true);
        result = session->World().FindObjectOfType<LevelResultPanel>(true);
        ASSERT_TRUE(hero && zone && attacker && result);
        moneyAtStart = Record()->Inventory.GetResourceCount(ResourceType::Money);
        xpAtStart = Record()->HeroData.XP;
    }
    void TearDown() override { subs.Clear(); }

    // Quits as a closed application does (which saves) and reads the saved record back.
    nlohmann::json Saved() {
        EXPECT_EQ(session->Finish(), 0);
        auto settings = nlohmann::json::parse(testutil::ReadAll(dir / "settings.json"));
        return nlohmann::json::parse(settings["_playerSave_template"].get<std::string>());
    }
    std::vector<nlohmann::json> Analytics() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    static int Money(const nlohmann::json& record) {
        for (const auto& item : record["<Inventory>k__BackingField"]["inventoryItems"])
            if (item["<ResourceType>k__BackingField"] == 0)
                return item["<Count>k__BackingField"];
        return -1;
    }
    bool SawPanel(UIPanelType type) const {
        return std::find(panels.begin(), panels.end(), type) != panels.end();
    }
    // Hub floor: 40 x 40 around the origin; the battle levels stand far off at x = 300.
    bool InHub() const {
        return hero->CurrencyWorld == WorldType::Hub &&
               std::abs(hero->transform().position().x) < 20.f;
    }

    PlayerController* hero = nullptr;
    BattleZone* zone = nullptr;
    Attacker* attacker = nullptr;
    LevelResultPanel* result = nullptr;
    engine::Subscriptions subs;
    std::vector<UIPanelType> panels;
    int moneyAtStart = 0;
    int xpAtStart = 0;
};

TEST_F(BattleRunTest, PlayWinsTheFirstLevelWithThrownPropsAndTheSaveKeepsTheProgress) {
    Play(std::string(kIntoTheFirstLevel) + kFight);
    RunUntil(11.4);
    ASSERT_NE(zone->Level(), nullptr) << "the entry ring did not load a level";
    EXPECT_EQ(hero->CurrencyWorld, WorldType::World_01);
    EXPECT_TRUE(SawPanel(UIPanelType::ChangeLocation));
    Level* level = zone->Level();
    ASSERT_EQ(level->enemies.size(), 1u);
    Bot* soldier = level->enemies[0];
    const int soldierHealth = soldier->HeroStats()->MaxHealth;
    // The level and its soldier are gone once the hero is back in the hub: keep his rewards.
    const int moneyKill = soldier->HeroStats()->MoneyKill;
    const int xpDamage = soldier->HeroStats()->XpDamage;
    const int xpKill = soldier->HeroStats()->XpKill;

    // Let go next to the soldier: the fight has started and the crates were collected.
    RunUntil(14.1);
    EXPECT_TRUE(zone->IsLevelStarted());
    EXPECT_EQ(attacker->DetectedProps().size(), level->levelProps.size());
    EXPECT_EQ(Record()->Inventory.GetResourceCount(ResourceType::Money), moneyAtStart + 25);
    RunUntil(15.5);
    EXPECT_EQ(soldier->HeroStats()->Health, soldierHealth - 3 * attacker->getDamageForce());
    EXPECT_FLOAT_EQ(attacker->circleCanvasGroup->alpha, 1.f);

    // The second volley, after the crates have regrown, kills him; 1 s later the level is won.
    RunUntil(20.9);
    EXPECT_TRUE(soldier->HeroStats()->IsDead);
    EXPECT_FALSE(hero->HeroStats()->IsDead);
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::LevelResult);
    EXPECT_EQ(result->resultTitleText->text, "Win!");
    EXPECT_EQ(Record()->BattleZone.Level, 2);

    // "Get" on the result panel: back in the hub.
    RunUntil(26.0);
    EXPECT_TRUE(InHub()) << hero->transform().position().x;
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);

    std::vector<nlohmann::json> analytics = Analytics();
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[0]["event"], "level_started");
    EXPECT_EQ(analytics[1]["event"], "level_completed");
    EXPECT_EQ(analytics[1]["level"], 1);

    // Base reward 25 money and 50 XP; the kill's money; XpDamage for each of the hits that took
    // the soldier's health and his XpKill.
    const int force = attacker->getDamageForce();
    const int hits = (soldierHealth + force - 1) / force;
    nlohmann::json record = Saved();
    EXPECT_EQ(record["<BattleZone>k__BackingField"]["<Level>k__BackingField"], 2);
    EXPECT_EQ(record["<BattleZone>k__BackingField"]["<TotalLevel>k__BackingField"], 2);
    EXPECT_EQ(Money(record), moneyAtStart + 25 + moneyKill);
    EXPECT_EQ(record["<HeroData>k__BackingField"]["<XP>k__BackingField"],
              xpAtStart + 50 + hits * xpDamage + xpKill);
    EXPECT_EQ(record["<HeroData>k__BackingField"]["<Level>k__BackingField"], 1);
}

TEST_F(BattleRunTest, AHeroWhoOnlyStandsDiesLosesTheLevelAndComesBackToIt) {
    Play(std::string(kIntoTheFirstLevel) + kStand);
    RunUntil(12.8);
    ASSERT_NE(zone->Level(), nullptr);
    EXPECT_TRUE(zone->IsLevelStarted());
    double died = 0;
    while (session->Time() < 22.0 && !hero->HeroStats()->IsDead)
        session->Frame();
    died = session->Time();
    ASSERT_TRUE(hero->HeroStats()->IsDead) << "the soldier never killed the hero";
    EXPECT_FALSE(zone->IsLevelStarted());
    EXPECT_EQ(Analytics().size(), 1u);

    // 3 s after the death: the failure is reported with the level's number and shown.
    RunUntil(died + 3.1);
    std::vector<nlohmann::json> analytics = Analytics();
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[1]["event"], "level_failed");
    EXPECT_EQ(analytics[1]["level"], 1);
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::LevelResult);
    EXPECT_EQ(result->resultTitleText->text, "Lose!");

    ASSERT_LT(session->Time(), 23.0);
    RunUntil(28.0);
    EXPECT_TRUE(InHub());
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    EXPECT_FALSE(hero->HeroStats()->IsDead);
    EXPECT_EQ(hero->HeroStats()->Health, hero->HeroStats()->MaxHealth);

    // The fight's base reward stays paid; the level does not advance.
    nlohmann::json record = Saved();
    EXPECT_EQ(record["<BattleZone>k__BackingField"]["<Level>k__BackingField"], 1);
    EXPECT_EQ(record["<BattleZone>k__BackingField"]["<TotalLevel>k__BackingField"], 1);
    EXPECT_EQ(Money(record), moneyAtStart + 25);
    EXPECT_EQ(record["<HeroData>k__BackingField"]["<XP>k__BackingField"], xpAtStart + 50);
}

}  // namespace
