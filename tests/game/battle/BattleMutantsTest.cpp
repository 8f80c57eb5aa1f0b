/*
 * Plays the running game from prepared saves to check mutants as enemies, recruits, allies and
 * trainees. Boot writes a save and starts the session, EnterAndFight takes the hero into the
 * current level and sets off the fight, and the tests then beat enemies, let game time pass and
 * look at states, saved records and shown labels. Most waits are given as the session's current
 * time plus some seconds. The helpers depend on the pointers that Boot fills in, so Boot has to
 * come first in each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "game/combat/BattleZone.h"
#include "game/combat/EnterBattleZone.h"
#include "game/combat/HeroStats.h"
#include "game/combat/HitPointController.h"
#include "game/combat/Level.h"
#include "game/combat/LevelStorage.h"
#include "game/combat/Mutant.h"
#include "game/combat/MutantDeathState.h"
#include "game/combat/MutantRecruitingState.h"
#include "game/combat/Persons.h"
#include "game/combat/Soldier.h"
#include "game/combat/TrainingDummy.h"
#include "game/combat/TrainingSlot.h"
#include "game/combat/TrainingZone.h"
#include "game/combat/UnionsZone.h"
#include "game/hero/AnimationController.h"
#include "game/hero/PlayerController.h"
#include "game/hub/BarEventZone.h"
#include "game/hub/RoomPart.h"
#include "game/progress/PlayerDataJson.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/GridPoint.h"
#include "support/SessionFixture.h"

namespace {

using engine::Vec3;

// The real game with a prepared save: enemy mutants in the levels, recruiting, the allies of
// the unions zone and the trainees of the training room.
class BattleMutantsTest : public SessionFixture {
protected:
    // The label handler captures this fixture, so its subscription has to end before the fixture
    // is destroyed.
    void TearDown() override { subs.Clear(); }

    // Writes a save made by `prepare` (from a new record) and starts the game on it.
    void Boot(const std::function<void(PlayerData&)>& prepare) {
        PlayerData data;
        prepare(data);
        // The save document is stored as a string inside the settings JSON, not as a nested
        // object, so dump() escapes it.
        const nlohmann::json settings = {{"_playerSave_template", PlayerDataJson::ToJson(data)}};
        // The file has to be in place before Begin and Start, or the session would start without
        // the prepared save.
        testutil::WriteFile(dir.Path() / "settings.json", settings.dump());
        Begin();
        session->Start();
        // An absolute session time, unlike the later waits: the game gets its first seconds to
        // settle before the objects are looked up.
        RunUntil(7.0);
        zone = session->World().FindObjectOfType<BattleZone>(true);
        hero = session->World().FindObjectOfType<PlayerController>(true);
        training = session->World().FindObjectOfType<TrainingZone>(true);
        // A failed ASSERT leaves just this helper. The calling test carries on, so the first
        // reported failure is the one to read.
        ASSERT_TRUE(zone && hero && training);
        // Subscribed after the start-up seconds, so labels shown during them aren't counted. Each
        // text is copied into a string because the view needn't outlive the call.
        subs.Add(HitPoints::HitPointController::PlayHitPointStringAction,
                 [this](Vec3, std::string_view text, engine::Color, std::string_view, float) {
                     labels.emplace_back(text);
                 });
    }
    // The level number is the one stored in the save. Winning level 3 makes it 4, which is how the
    // tests recognise a victory.
    static void AtLevel(PlayerData& data, int level) {
        data.BattleZone.SetWorld(WorldType::World_01);
        data.BattleZone.SetLevel(level);
    }
    // Takes the index of the room part, not of the slot: part 1 holds slots[0] and part 3 holds
    // slots[2] of the training zone.
    static void OpenSlot(PlayerData& data, int partIndex) {
        data.Rooms.GetRoomData(RoomType::Training)
            .GetRoomPart(partIndex)
            .SetPartState(RoomState::Unlocked);
    }
    // Marks the kind as recruited. Calling GetMutantData without setting this status gives a kind
    // that is known but not owned, which some tests use as a counterexample.
    static void Own(PlayerData& data, MutantType type) {
        data.MutantsData.GetMutantData(type).SetAvialableStatus(true);
    }
    // From the hub into the current level, and into its start trigger: the fight begins.
    void EnterAndFight() {
        auto* entry = session->World().FindObjectOfType<EnterBattleZone>(true);
        ASSERT_NE(entry, nullptr);
        // Loads the level but doesn't start the fight. That happens further down, once the hero
        // reaches the trigger.
        entry->EnterBattle();
        ASSERT_NE(zone->Level(), nullptr);
        RunUntil(session->Time() + 2.2);
        engine::Transform* trigger = zone->Level()->transform().Find("StartTrigger");
        ASSERT_NE(trigger, nullptr);
        // Puts the hero straight onto the trigger instead of walking there. The short run that
        // follows gives the game time to notice it.
        hero->transform().SetPosition(trigger->position());
        RunUntil(session->Time() + 0.2);
        ASSERT_TRUE(zone->IsLevelStarted());
    }
    // Returns a separate list in the order of the level's enemies, so a test can keep using it
    // after a mutant has changed sides. The mutants themselves still belong to the level.
    std::vector<Mutant*> LevelMutants() const {
        std::vector<Mutant*> mutants;
        for (Bot* enemy : zone->Level()->enemies) {
            if (auto* mutant = dynamic_cast<Mutant*>(enemy))
                mutants.push_back(mutant);
        }
        return mutants;
    }
    // One blow of 100000, meant to be far more than any enemy's health, with the hero's stats
    // passed as the source of the damage.
    void Beat(Bot* enemy) { enemy->HeroStats()->Damage(hero->HeroStats(), 100000); }
    void BeatSoldiers() {
        for (Bot* enemy : zone->Level()->enemies) {
            if (!dynamic_cast<Mutant*>(enemy))
                Beat(enemy);
        }
    }
    // Reads the record anew at each call, so the difference of two calls is what was earned in
    // between.
    int Money() { return Record()->Inventory.GetResourceCount(ResourceType::Money); }
    // Counts exact matches among the labels gathered since Boot. The list isn't cleared within a
    // test, so expected numbers are running totals.
    int Count(const std::string& label) const {
        int n = 0;
        for (const std::string& l : labels)
            n += l == label ? 1 : 0;
        return n;
    }
    static bool ZoneShown(const Mutant* m) {
        return m->recruitingEventZone->gameObject().activeInHierarchy();
    }
    // Tests compare this pointer with the mutant's own state objects, so it is identity that
    // counts, not the type of the state.
    static StateMachineAI::State* State(const Mutant* m) { return m->StateMachine()->CurrentState; }

    // These three stay null until Boot finds the objects. The session's world owns them, and the
    // fixture just points to them.
    BattleZone* zone = nullptr;
    PlayerController* hero = nullptr;
    TrainingZone* training = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> labels;
};

// Every level of both worlds, built from its template: its enemies by kind and count.
TEST_F(BattleMutantsTest, LevelsPlaceMutantsOfTheThreeKindsAndGetHarder) {
    Boot([](PlayerData&) {});
    LevelStorage* storage = zone->levelStorageSO;
    ASSERT_NE(storage, nullptr);
    struct Counts {
        int soldiers = 0;
        int mutants = 0;
    };
    // First index is the world, 0 or 1, and the second is the level counted from 0, so
    // worlds[0][2] is level 3 of the first world.
    std::vector<Counts> worlds[2];
    std::set<MutantType> kindsOfWorld1;
    for (int w = 0; w < 2; ++w) {
        const WorldPair* pair = storage->Find(w == 0 ? WorldType::World_01 : WorldType::World_02);
        ASSERT_NE(pair, nullptr);
        // The comparisons after the loop index levels 0 to 4 directly and rely on this count.
        ASSERT_EQ(pair->Count(), 5);
        for (const std::string& name : pair->levels) {
            SCOPED_TRACE(name);
            engine::GameObject* built =
                session->World().Instantiate(name, nullptr, Vec3(-500.f, 0.f, -500.f));
            ASSERT_NE(built, nullptr);
            Level* level = built->GetComponent<Level>();
            ASSERT_NE(level, nullptr);
            Counts counts;
            for (Bot* enemy : level->enemies) {
                ASSERT_NE(enemy, nullptr);
                EXPECT_EQ(enemy->Team(), TeamType::Enemy);
                auto* mutant = dynamic_cast<Mutant*>(enemy);
                if (!mutant) {
                    // Whatever isn't a mutant has to be a soldier, so a new sort of enemy would
                    // fail here instead of being counted wrongly.
                    EXPECT_NE(dynamic_cast<Soldier*>(enemy), nullptr);
                    ++counts.soldiers;
                    continue;
                }
                ++counts.mutants;
                ASSERT_TRUE(mutant->Type == MutantType::Angel ||
                            mutant->Type == MutantType::Storm ||
                            mutant->Type == MutantType::Wolverine);
                // Each mutant stands at the spawn point named for its kind.
                const std::string point = mutant->transform().parent()->gameObject().name;
                // rfind with position 0 can match just at the start, which makes it a prefix test.
                // A Storm mutant needs a parent whose name begins with "MutantSpawn_Storm_", and
                // the closing underscore keeps a longer kind name from passing.
                EXPECT_EQ(
                    point.rfind(std::string("MutantSpawn_") + ToString(mutant->Type) + "_", 0), 0u)
                    << point;
                if (w == 0)
                    kindsOfWorld1.insert(mutant->Type);
            }
            worlds[w].push_back(counts);
            session->World().Destroy(built);
        }
    }
    session->Frame();

    EXPECT_EQ(worlds[0][0].mutants, 0) << "the first level is fought against soldiers only";
    EXPECT_GE(worlds[0][0].soldiers, 1);
    EXPECT_TRUE(worlds[0][1].mutants > 0 || worlds[0][2].mutants > 0)
        << "the first mutant comes at level 2 or 3";
    // The kinds were limited to three above, so a set of size 3 means that all of them occurred.
    EXPECT_EQ(kindsOfWorld1.size(), 3u) << "the first world shows every kind";
    for (int w = 0; w < 2; ++w) {
        // Starts at 1 because each level is compared with the one before. Either count may stay
        // equal, but the sum must grow: from 3 soldiers and 1 mutant, 3 and 2 passes while 3 and 1
        // fails.
        for (size_t l = 1; l < worlds[w].size(); ++l) {
            SCOPED_TRACE("world " + std::to_string(w + 1) + " level " + std::to_string(l + 1));
            EXPECT_GE(worlds[w][l].soldiers, worlds[w][l - 1].soldiers);
            EXPECT_GE(worlds[w][l].mutants, worlds[w][l - 1].mutants);
            EXPECT_GT(worlds[w][l].soldiers + worlds[w][l].mutants,
                      worlds[w][l - 1].soldiers + worlds[w][l - 1].mutants);
        }
    }
    // Compares the same level number across the worlds. Equal counts are allowed here, unlike the
    // sums within one world.
    for (size_t l = 0; l < 5; ++l) {
        SCOPED_TRACE("level " + std::to_string(l + 1));
        EXPECT_GE(worlds[1][l].soldiers, worlds[0][l].soldiers);
        EXPECT_GE(worlds[1][l].mutants, worlds[0][l].mutants);
    }
}

TEST_F(BattleMutantsTest, ABeatenNewKindWaitsInItsZoneAndJoinsTheHeroWhenASlotIsFree) {
    // Level 3 holds a single mutant, a Storm that this save doesn't own yet, and part 1 gives it a
    // free slot.
    Boot([](PlayerData& data) {
        AtLevel(data, 3);
        OpenSlot(data, 1);
    });
    EnterAndFight();
    EXPECT_TRUE(zone->unionsZone->mutants.empty()) << "nobody recruited yet: the hero is alone";
    std::vector<Mutant*> mutants = LevelMutants();
    ASSERT_EQ(mutants.size(), 1u);
    Mutant* storm = mutants[0];
    EXPECT_EQ(storm->Type, MutantType::Storm);
    EXPECT_TRUE(storm->navMeshAgent->isOnNavMesh()) << "the level's floor is navigable";

    // With the soldiers gone first, the mutant's fate alone decides whether the level is finished.
    BeatSoldiers();
    Beat(storm);
    // Gives the beaten mutant time to reach its recruiting state and show its zone.
    RunUntil(session->Time() + 1.5);
    EXPECT_EQ(State(storm), storm->RecruitingState());
    EXPECT_TRUE(ZoneShown(storm));
    EXPECT_FALSE(zone->Level()->IsFinished()) << "the level waits for the recruiting";
    EXPECT_EQ(Count("NEED MORE SLOTS!"), 0);

    // The hero stands in the recruiting zone until its ring is full.
    hero->transform().SetPosition(storm->transform().position());
    RunUntil(session->Time() + 2.0);
    EXPECT_EQ(Count("THANKS!"), 1);
    // Recruiting changes the same object from enemy to ally and brings it back to life, so the old
    // pointer stays in use here.
    EXPECT_EQ(storm->Team(), TeamType::Union);
    EXPECT_FALSE(storm->HeroStats()->IsDead);
    EXPECT_TRUE(Record()->MutantsData.AvialableData(MutantType::Storm));
    EXPECT_FALSE(ZoneShown(storm));
    // Its trainee appears at once in the opened slot of the training room.
    TrainingDummy* dummy = training->slots[0]->TrainingDummy;
    ASSERT_TRUE(dummy->IsBusy());
    EXPECT_EQ(dummy->MutantType(), MutantType::Storm);
    // The recruit ends the level: won a second later.
    EXPECT_TRUE(zone->Level()->IsFinished());
    // The wait is slightly longer than the second the victory takes, and the saved level then goes
    // from 3 to 4.
    RunUntil(session->Time() + 1.2);
    EXPECT_EQ(Record()->BattleZone.Level, 4);
}

TEST_F(BattleMutantsTest, WithoutAFreeSlotABeatenNewKindDiesAndTheLevelIsWon) {
    // The same level as in the test before, but with no training slot opened, which is the one
    // difference that turns recruiting into death.
    Boot([](PlayerData& data) { AtLevel(data, 3); });
    EnterAndFight();
    std::vector<Mutant*> mutants = LevelMutants();
    ASSERT_EQ(mutants.size(), 1u);
    BeatSoldiers();
    Beat(mutants[0]);
    // No time passes between the blow and these checks, so the missing slot must be noticed, and
    // the level finished, within the damage call itself.
    EXPECT_EQ(Count("NEED MORE SLOTS!"), 1);
    EXPECT_EQ(State(mutants[0]), mutants[0]->DeathState());
    EXPECT_FALSE(ZoneShown(mutants[0]));
    EXPECT_TRUE(zone->Level()->IsFinished());
    RunUntil(session->Time() + 1.2);
    EXPECT_EQ(Record()->BattleZone.Level, 4);
    EXPECT_FALSE(Record()->MutantsData.AvialableData(MutantType::Storm));
}

// Two new kinds and one free slot while soldiers still fight: once the first is recruited the
// second's zone, completed again and again, kills it without paying its reward again.
TEST_F(BattleMutantsTest, CompletingTheZoneWithoutAFreeSlotPaysTheKillRewardOnlyOnce) {
    // Level 4 brings two new kinds for one slot. The soldiers are left alive so that the level
    // can't end during the test.
    Boot([](PlayerData& data) {
        AtLevel(data, 4);
        OpenSlot(data, 1);
    });
    EnterAndFight();
    std::vector<Mutant*> mutants = LevelMutants();
    ASSERT_EQ(mutants.size(), 2u);
    const int before = Money();
    // Both fall while the slot is still free, so both get a recruiting zone. The slot is taken
    // later, by the first one to be recruited.
    for (Mutant* m : mutants)
        Beat(m);
    RunUntil(session->Time() + 1.0);  // the rewards reach the inventory
    const int paid = Money() - before;
    EXPECT_EQ(paid, mutants[0]->HeroStats()->MoneyKill + mutants[1]->HeroStats()->MoneyKill);
    ASSERT_EQ(State(mutants[1]), mutants[1]->RecruitingState());

    // Invokes the zone's completion directly in place of the hero standing there. This recruit
    // takes the only opened slot.
    mutants[0]->recruitingEventZone->OnInteractedAction.Invoke();
    ASSERT_EQ(mutants[0]->Team(), TeamType::Union);
    for (int i = 0; i < 3; ++i)
        mutants[1]->recruitingEventZone->OnInteractedAction.Invoke();
    // Each of the three completions shows the label again, yet the state stays at death and the
    // money checked below doesn't move.
    EXPECT_EQ(Count("NEED MORE SLOTS!"), 3);
    EXPECT_EQ(State(mutants[1]), mutants[1]->DeathState());
    RunUntil(session->Time() + 1.0);
    EXPECT_EQ(Money() - before, paid);
    EXPECT_FALSE(zone->Level()->IsFinished()) << "the soldiers still fight";
}

TEST_F(BattleMutantsTest, TheUnionsZoneSpawnsOneAllyPerRecruitedKindForEveryLevel) {
    // The tests expect Storm before Angel, the order in which they are owned here. Wolverine lies
    // between them to show that a kind merely met is skipped without leaving a gap.
    Boot([](PlayerData& data) {
        Own(data, MutantType::Storm);
        data.MutantsData.GetMutantData(MutantType::Wolverine);  // met, not recruited
        Own(data, MutantType::Angel);
    });
    auto* entry = session->World().FindObjectOfType<EnterBattleZone>(true);
    // Enters without going to the trigger, because the allies are to be seen first in their
    // waiting state.
    entry->EnterBattle();
    UnionsZone* unions = zone->unionsZone;
    ASSERT_NE(unions, nullptr);
    // Runs after the first load and again after the second, so both must give the same allies on
    // the same grid points. Point i belongs to ally i, and the third point must remain free.
    auto check = [&] {
        ASSERT_EQ(unions->mutants.size(), 2u);
        const MutantType order[] = {MutantType::Storm, MutantType::Angel};
        for (size_t i = 0; i < 2; ++i) {
            Mutant* ally = unions->mutants[i];
            EXPECT_EQ(ally->Type, order[i]);
            EXPECT_EQ(ally->Team(), TeamType::Union);
            EXPECT_EQ(ally->transform().parent(), &unions->transform());
            GridPoint& point = unions->customGrid->gridPoints[i];
            EXPECT_TRUE(point.IsBusy);
            EXPECT_LT(glm::length(ally->transform().position() - point.PointTransform->position()),
                      1e-3f);
            EXPECT_EQ(State(ally), ally->BaseState()) << "armed, waiting for the fight";
        }
        EXPECT_FALSE(unions->customGrid->gridPoints[2].IsBusy);
    };
    check();
    // A second load replaces the allies and reuses the same points.
    engine::Ref<Mutant> first(unions->mutants[0]);
    // The Ref taken above reads as null once its mutant is destroyed, where a plain pointer would
    // dangle. That proves the allies were replaced and not merely moved back.
    zone->LoadLevel();
    RunUntil(session->Time() + 0.1);
    EXPECT_EQ(first.Get(), nullptr);
    check();

    RunUntil(session->Time() + 2.2);
    // Positions from before the fight, against which the distance walked is measured at the end.
    std::vector<Vec3> start;
    for (Mutant* ally : unions->mutants)
        start.push_back(ally->transform().position());
    engine::Transform* trigger = zone->Level()->transform().Find("StartTrigger");
    hero->transform().SetPosition(trigger->position());
    RunUntil(session->Time() + 0.2);
    ASSERT_TRUE(zone->IsLevelStarted());
    for (Mutant* ally : unions->mutants)
        EXPECT_EQ(State(ally), ally->MutantUnionAttackState());
    // Moves the hero 6 units away to give the allies somewhere to go. The limit of 1.5 leaves room
    // for slow starts and detours.
    hero->transform().SetPosition(trigger->position() + Vec3(6.f, 0.f, 0.f));
    // They walk the level's floor after the hero (or the enemy the hero sees).
    RunUntil(session->Time() + 3.0);
    for (size_t i = 0; i < unions->mutants.size(); ++i)
        EXPECT_GT(glm::length(unions->mutants[i]->transform().position() - start[i]), 1.5f) << i;
}

TEST_F(BattleMutantsTest, TheTrainingRoomTrainsOneMutantPerOwnedKindInItsOpenedSlots) {
    Boot([](PlayerData& data) {
        // Opens parts 1 and 3 but not the one between them, so the trainees have to skip a closed
        // slot.
        data.Rooms.GetRoomData(RoomType::Training).SetRoomState(RoomState::Unlocked);
        OpenSlot(data, 1);
        OpenSlot(data, 3);
        Own(data, MutantType::Storm);
        data.MutantsData.GetMutantData(MutantType::Wolverine);  // met, not recruited
        Own(data, MutantType::Angel);
    });
    const std::vector<TrainingSlot*>& slots = training->Slots();
    ASSERT_EQ(slots.size(), 3u);
    std::set<RoomPart*> parts;
    for (TrainingSlot* slot : slots) {
        ASSERT_TRUE(slot->ParentRoomPart && slot->TrainingDummy);
        parts.insert(slot->ParentRoomPart);
        EXPECT_EQ(slot->TrainingDummy->Team(), TeamType::Enemy);
        auto* persons = session->World().FindObjectOfType<Persons>(true);
        // The lookup by collider must lead back to the dummy, which shows that it is registered as
        // a person.
        EXPECT_EQ(persons->Get(slot->TrainingDummy->mainCollider), slot->TrainingDummy);
    }
    EXPECT_EQ(parts.size(), 3u) << "each slot is a part of its own";
    EXPECT_EQ(slots[0]->Price, 0) << "the first slot is free";
    // Counts the opened slots, not the empty ones: it is 2 although Storm and Angel already train
    // in them.
    EXPECT_EQ(training->AvialableSlotsCount(), 2);

    // Second in the list of recruits doesn't mean slots[1]. That slot is closed, so Angel goes to
    // slots[2].
    const MutantType expected[] = {MutantType::Storm, MutantType::None, MutantType::Angel};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(slots[i]->TrainingDummy->MutantType(), expected[i]) << i;
    // The trainees strike their dummies every 2 s; the dummies keep their health.
    RunUntil(session->Time() + 5.0);
    // Visits the two slots with a trainee. In 5 s at one strike every 2 s, at least two attacks
    // must have been triggered.
    for (size_t i : {0u, 2u}) {
        TrainingDummy* dummy = slots[i]->TrainingDummy;
        Mutant* trainee = dummy->parentMutant;
        EXPECT_TRUE(trainee->isTraining);
        EXPECT_GE(trainee->AnimationController->Animator->TriggerCount("Attack"), 2) << i;
        EXPECT_EQ(dummy->HeroStats()->Health, dummy->HeroStats()->MaxHealth);
    }
}

}  // namespace
