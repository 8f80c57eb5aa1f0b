/*
 * Drives a Level to its end in different ways and compares what it reports. The fixture records
 * the analytics calls, the panels asked for through UIController and the LevelFinish events, while
 * the save shows whether the next level was opened. A test builds a level, kills fighters, steps
 * the scene and reads these records. A win comes in two stages, LevelFinish at once and the payout
 * about a second later, so the checks look at both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/Analytics.h"
#include "game/combat/Angel.h"
#include "game/combat/Level.h"
#include "game/frame/UIController.h"
#include "game/ui/LevelResultPanel.h"
#include "tests/game/combat/CombatFixture.h"

namespace {

using combat_test::CombatTest;
using engine::Vec3;

class RecordingAnalytics : public engine::Analytics {
public:
    void LevelStarted(int level) override { started.push_back(level); }
    void LevelCompleted(int level) override { completed.push_back(level); }
    void LevelFailed(int level) override { failed.push_back(level); }
    std::vector<int> started, completed, failed;
};

// A level of two soldiers (plain fighters) on a combat scene, with the result panel bound.
class LevelTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        analytics = std::make_shared<RecordingAnalytics>();
        engine::Analytics::Install(analytics);
        panel = scene->CreateGameObject("Result")->AddComponent<LevelResultPanel>();
        Installer::installs.emplace_back(panel);
        soldiers = {MakeFighter<Bot>("Soldier1", TeamType::Enemy, Vec3(0.f, 0.f, 10.f)),
                    MakeFighter<Bot>("Soldier2", TeamType::Enemy, Vec3(2.f, 0.f, 10.f))};
        subs.Add(UIController::ShowUIPanelAloneAction,
                 [this](UIPanelType t) { panels.push_back(t); });
        subs.Add(Level::LevelFinish, [this] { ++finishes; });
    }
    void TearDown() override {
        // The callbacks capture this fixture and write to its members, so they are dropped before
        // the base class takes the scene down.
        subs.Clear();
        engine::Analytics::Install(nullptr);
        CombatTest::TearDown();
    }
    // The save and the list are set before the batch is closed. The list may also hold fighters of
    // the player's team.
    Level* MakeLevel(std::vector<Bot*> enemies) {
        scene->BeginBatch();
        auto* level = scene->CreateGameObject("Level")->AddComponent<Level>();
        level->playerStorageSO = &playerStorage;
        level->enemies = std::move(enemies);
        scene->EndBatch();
        return level;
    }
    // The blow has no attacker; the tests rely on 100000 damage being fatal in one call.
    static void Kill(Bot* bot) { bot->HeroStats()->Damage(nullptr, 100000); }
    BattleZoneData& Battle() { return playerStorage.ConcretePlayerData()->BattleZone; }

    std::shared_ptr<RecordingAnalytics> analytics;
    LevelResultPanel* panel = nullptr;
    std::vector<Bot*> soldiers;
    engine::Subscriptions subs;
    std::vector<UIPanelType> panels;
    int finishes = 0;
};

TEST_F(LevelTest, WonOneSecondAfterTheLastEnemyDiesAndOnlyOnce) {
    Bot* ally = MakeFighter<Bot>("Ally", TeamType::Union, Vec3(0.f, 0.f, -2.f));
    Level* level = MakeLevel({soldiers[0], soldiers[1], ally});
    level->PlayBattle();
    // The ally is in the list too, yet two of the three fighters count: the team decides.
    EXPECT_EQ(level->AliveEnemiesCount(), 2);
    Kill(soldiers[0]);
    StepSeconds(2.f);
    EXPECT_EQ(finishes, 0);

    Kill(soldiers[1]);
    EXPECT_EQ(finishes, 1);  // at once: the fighters stand down
    // 57 frames (0.95 s) fall short of the delay; 6 more make 63 (1.05 s) and the win is paid. The
    // margin on both sides keeps the test off the exact frame.
    StepSeconds(0.95f);
    EXPECT_TRUE(analytics->completed.empty());
    EXPECT_EQ(Battle().Level, 1);
    StepSeconds(0.1f);
    EXPECT_EQ(analytics->completed, std::vector<int>{1});
    EXPECT_EQ(Battle().Level, 2);
    EXPECT_EQ(Battle().TotalLevel, 2);
    EXPECT_EQ(panel->Result(), LevelResult::Win);
    ASSERT_FALSE(panels.empty());
    EXPECT_EQ(panels.back(), UIPanelType::LevelResult);

    // A late check (a recruit, a second death report) pays nothing more.
    level->CheckLevelEnd();
    StepSeconds(1.5f);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(Battle().Level, 2);
    EXPECT_EQ(analytics->completed.size(), 1u);
}

TEST_F(LevelTest, ANewKindOfMutantWaitsForItsRecruitWhenASlotIsFree) {
    // The order matters: the slot opened and the Angel unlocked in the second round stay in the
    // save, so the round without a slot runs first. The soldiers from SetUp stay alive, but they
    // are not in this level's list and do not hold up its end.
    for (bool freeSlot : {false, true}) {
        SCOPED_TRACE(freeSlot ? "free slot" : "no free slot");
        finishes = 0;
        if (freeSlot)
            OpenSlot(0);
        Bot* soldier = MakeFighter<Bot>("Soldier", TeamType::Enemy, Vec3(0.f));
        auto* angel = MakeFighter<Angel>("Angel", TeamType::Enemy, Vec3(4.f, 0.f, 0.f));
        angel->Type = MutantType::Angel;
        Level* level = MakeLevel({soldier, angel});
        EXPECT_TRUE(level->AvialableMutants());
        EXPECT_EQ(level->CanRecruiting(), freeSlot);

        angel->HeroStats()->IsDead = true;  // beaten, kneeling
        Kill(soldier);
        StepSeconds(1.5f);
        EXPECT_EQ(finishes, freeSlot ? 0 : 1);
        if (freeSlot) {
            // The hero recruits it: it joins the player's team and the level ends 1 s later.
            Mutants().GetMutantData(MutantType::Angel).SetAvialableStatus(true);
            angel->SetTeam(TeamType::Union);
            level->CheckLevelEnd();
            EXPECT_EQ(finishes, 1);
            StepSeconds(1.05f);
        }
        EXPECT_EQ(level->AvialableMutants(), !freeSlot);
        EXPECT_EQ(finishes, 1);
        scene->Destroy(&level->gameObject());
        Step();
    }
    // One win per round, level 1 and then level 2, leaves the save at 3. The extra parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(analytics->completed, (std::vector<int>{1, 2}));
    EXPECT_EQ(Battle().Level, 3);
}

TEST_F(LevelTest, AHerosDeathEndsTheLevelSoLaterKillsDoNotWinIt) {
    Level* level = MakeLevel({soldiers[0], soldiers[1]});
    Kill(soldiers[0]);
    Level::LevelFinish.Invoke();  // what the hero's death raises
    EXPECT_TRUE(level->IsFinished());
    Kill(soldiers[1]);
    // Longer than the delay of a win, so a win started by the second kill would show by now.
    StepSeconds(1.5f);
    EXPECT_TRUE(analytics->completed.empty());
    EXPECT_EQ(Battle().Level, 1);
}

}  // namespace
