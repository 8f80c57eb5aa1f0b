/*
 * Checks how a fighter's health reacts to damage, healing and resets, and how a registry finds a
 * person by collider. The fixture puts a target and a damager in a fresh scene and writes the
 * target's death and hit events to a journal in the order they arrive, so tests can check order as
 * well as numbers. Static state is reset on both sides of a test, because it would otherwise carry
 * over to the next one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Persons.h"
#include "game/hero/PlayerController.h"

namespace {

class HeroStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("stats");
        stats = scene->CreateGameObject("Person")->AddComponent<HeroStats>();
        damager = scene->CreateGameObject("Damager")->AddComponent<HeroStats>();
        subs.Add(stats->OnDeathAction, [this](HeroStats* d) { Note("death", d); });
        subs.Add(stats->OnDamagedAction, [this](HeroStats* d) { Note("hit", d); });
    }
    void TearDown() override {
        // The callbacks capture this fixture and hang on events of a component in the scene, so
        // they are dropped before the scene goes.
        subs.Clear();
        scene.reset();
        engine::Statics::ResetAll();
    }
    void Note(const char* what, HeroStats* d) {
        journal.push_back(std::string(what) + (d == damager ? " by damager" : " by other"));
    }

    std::unique_ptr<engine::Scene> scene;
    HeroStats* stats = nullptr;
    HeroStats* damager = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> journal;
};

TEST_F(HeroStatsTest, KillingBlowRaisesDeathBeforeDamageAndTheDeadTakeNoMore) {
    stats->Health = 5;
    // 5 - 10 would be -5; the health must stop at 0.
    stats->Damage(damager, 10);
    EXPECT_EQ(stats->Health, 0);
    EXPECT_TRUE(stats->IsDead);
    EXPECT_EQ(journal, (std::vector<std::string>{"death by damager", "hit by damager"}));
    stats->Damage(damager, 10);
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(stats->Health, 0);
}

TEST_F(HeroStatsTest, NonLethalHitOnlyReportsTheHit) {
    // No health was set here, so the result also fixes the starting value: 100 - 30 = 70.
    stats->Damage(damager, 30);
    EXPECT_EQ(stats->Health, 70);
    EXPECT_FALSE(stats->IsDead);
    EXPECT_EQ(journal, std::vector<std::string>{"hit by damager"});
}

TEST_F(HeroStatsTest, HugeHitStillKills) {
    stats->Damage(damager, INT32_MAX);
    EXPECT_TRUE(stats->IsDead);
    EXPECT_EQ(stats->Health, 0);
    // Config brings the dead target back with its health refilled, so the next hit acts on a
    // living one.
    stats->Config(TeamType::Union);
    stats->Damage(damager, -INT32_MAX);  // a negative hit heals, without wrapping round
    EXPECT_EQ(stats->Health, INT32_MAX);
}

TEST_F(HeroStatsTest, SetHealthAndConfig) {
    stats->SetHealth(150);
    EXPECT_EQ(stats->MaxHealth, 150);
    EXPECT_EQ(stats->Health, 150);
    // The maximum must stay 150 here, since Config below refills to it.
    stats->SetHealth(0);
    EXPECT_TRUE(stats->IsDead);
    EXPECT_TRUE(journal.empty());  // marked dead without a death event
    stats->Config(TeamType::Enemy);
    EXPECT_FALSE(stats->IsDead);
    EXPECT_EQ(stats->Health, 150);
    stats->Health = 140;
    // 140 + 30 = 170, cut to the maximum of 150.
    stats->AddHealth(30);
    EXPECT_EQ(stats->Health, 150);
}

TEST(PersonsTest, FirstOwnerOfAColliderStays) {
    engine::Statics::ResetAll();
    engine::Scene scene("persons");
    auto* persons = scene.CreateGameObject("Persons")->AddComponent<Persons>();
    auto* a = scene.CreateGameObject("A")->AddComponent<PlayerController>();
    auto* b = scene.CreateGameObject("B")->AddComponent<PlayerController>();
    const engine::Collider* key = a->gameObject().AddComponent<engine::SphereCollider>();
    persons->Add(a, key);
    // The key is already taken by a, so this call must change neither the owner nor the count.
    persons->Add(b, key);
    EXPECT_EQ(persons->Count(), 1);
    EXPECT_EQ(persons->Get(key), a);
    EXPECT_EQ(persons->Get(nullptr), nullptr);
    persons->Remove(key);
    EXPECT_EQ(persons->Get(key), nullptr);
    engine::Statics::ResetAll();
}

}  // namespace
