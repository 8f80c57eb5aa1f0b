/*
 * Exercises mutants in a scene assembled by hand, one frame or a few seconds at a time. MutantTest
 * builds each mutant with its detectors, body, badge, recruiting zone and targets, and records the
 * texts, coins and save events that the game raises through static actions. Its tests cover
 * strikes, state changes, the choice between recruiting and death, and how the save's level
 * reaches the badge and the look. BodiesTest checks the body looks and the catalogues without any
 * mutant. The usual order is to open slots or set levels first, then create the mutant, call
 * InitPerson, and only then attack or deal damage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/combat/Angel.h"
#include "game/combat/BodiesStorage.h"
#include "game/combat/BodyRenderer.h"
#include "game/combat/HitPointController.h"
#include "game/combat/Level.h"
#include "game/combat/MutantDeathState.h"
#include "game/combat/MutantLevelBar.h"
#include "game/combat/MutantRecruitingState.h"
#include "game/combat/MutantStorage.h"
#include "game/combat/Storm.h"
#include "game/combat/Target.h"
#include "game/combat/Wolverine.h"
#include "game/hub/BarEventZone.h"
#include "game/presentation/CineCameraController.h"
#include "game/resources/ResourcePoolController.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// One floating text as the action delivered it: its words, where it appears and its color.
struct Text {
    std::string text;
    Vec3 at;
    engine::Color color;
};

// Mutants with every part they use in battle (no navigation mesh: walking is not exercised).
class MutantTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // The actions are static and outlive the fixture, so the handlers are held in subs and can
        // be dropped together in TearDown.
        subs.Add(HitPoints::HitPointController::PlayHitPointStringAction,
                 [this](Vec3 at, std::string_view text, engine::Color c, std::string_view, float) {
                     // The text arrives as a view, so it is copied into a string that stays valid
                     // after the call.
                     texts.push_back({std::string(text), at, c});
                 });
        // Stores who receives each coin. The checks inside run for every coin in every test, so a
        // reward of another type or with a delay other than 2 fails wherever it occurs.
        subs.Add(ResourcePoolController::PlayResourceMoveWithJumpAction,
                 [this](Vec3, engine::Transform* target, ResourceType type,
                        ResourcePoolController::Callback, bool, float delay) {
                     EXPECT_EQ(type, ResourceType::Money);
                     EXPECT_EQ(delay, 2.f);
                     coinTargets.push_back(target);
                 });
        subs.Add(MutantsData::MutantDataAdded, [this] { ++dataAdded; });
    }
    void TearDown() override {
        // The handlers capture this fixture, so they go first: nothing raised during the base
        // teardown can then reach them.
        subs.Clear();
        CombatTest::TearDown();
    }

    // Builds a mutant of the given class on top of MakeFighter. The class and the type are passed
    // separately and have to agree, because the looks and the save record are chosen by type and
    // not by class.
    template <typename Kind>
    Kind* MakeMutant(const std::string& name, MutantType type, TeamType team, Vec3 at) {
        scene->BeginBatch();  // every part is set before the mutant is enabled
        Kind* m = MakeFighter<Kind>(name, team, at, 3.f);
        GameObject* go = &m->gameObject();
        m->Type = type;
        m->playerStorageSO = &playerStorage;
        m->DetectorView = MakeDetector(go, "ViewDetector", 8.f);
        // Relies on MakeFighter having created a child named "Body"; the renderer goes on that
        // child and not on the root.
        GameObject* body = &go->transform().Find("Body")->gameObject();
        m->BodyRenderer = body->AddComponent<BodyRenderer>();
        // The body keeps its own copy of the type and picks its look from that, so it must match
        // the one on the mutant.
        m->BodyRenderer->MutantType = type;
        m->BodyRenderer->playerStorageSO = &playerStorage;
        m->BodyRenderer->mainMeshRenderer = body->AddComponent<engine::MeshRenderer>();
        GameObject* badge = scene->CreateGameObject("Badge", &go->transform());
        m->mutantLevelBar = badge->AddComponent<MutantLevelBar>();
        GameObject* container = scene->CreateGameObject("Container", &badge->transform());
        m->mutantLevelBar->container = &container->transform();
        // Three stars cover levels 2, 3 and 4. They sit under the container, so hiding it hides
        // them all.
        for (int i = 0; i < 3; ++i)
            m->mutantLevelBar->activeStarImages.push_back(
                scene->CreateGameObject("Star", &container->transform())
                    ->AddComponent<engine::Image>());
        GameObject* zoneObject = scene->CreateGameObject("RecruitingZone", &go->transform());
        m->recruitingEventZone = zoneObject->AddComponent<BarEventZone>();
        // There are two markers: this one sits on the zone and is active while the mutant waits to
        // be recruited, the one on the mutant itself is active while an enemy attacks.
        m->recrutingTarget = zoneObject->AddComponent<Target>();
        m->offscreenTarget = go->AddComponent<Target>();
        // Only Storm needs the particle system. With if constexpr the assignment is not compiled
        // for the other kinds, which therefore need no such member.
        if constexpr (std::is_same_v<Kind, Storm>)
            m->particleAttack = go->AddComponent<engine::ParticleSystem>();
        scene->EndBatch();
        return m;
    }
    // Makes a plain bot with 1000 health, enough to survive the strikes in these tests and to make
    // each loss easy to read. Health is set before InitPerson, so the bot starts its fight with
    // it.
    Bot* Victim(TeamType team, Vec3 at) {
        Bot* bot = MakeFighter<Bot>("Victim", team, at, 0.1f);
        bot->heroStats->MaxHealth = bot->heroStats->Health = 1000;
        bot->InitPerson();
        return bot;
    }
    static StateMachineAI::State* State(const Mutant* m) { return m->StateMachine()->CurrentState; }
    static const std::string& Look(const Mutant* m) {
        return m->BodyRenderer->mainMeshRenderer->material;
    }
    // Reads the zone's own flag, regardless of whether its parents are active.
    static bool ZoneShown(const Mutant* m) {
        return m->recruitingEventZone->gameObject().activeSelf();
    }
    // Marks the kind as owned in the save. An enemy of an owned kind dies when beaten and is not
    // offered for recruiting.
    void Own(MutantType type) { Mutants().GetMutantData(type).SetAvialableStatus(true); }

    engine::Subscriptions subs;
    std::vector<Text> texts;
    std::vector<engine::Transform*> coinTargets;
    int dataAdded = 0;
};

TEST_F(MutantTest, StrikesHitTheNearestVictimAtOnceThenEveryTwoSeconds) {
    // Damage of one strike in each mode. The order matters: the index of a case selects the
    // mutant's class, its team and the mode started below.
    struct Case {
        const char* what;
        int damage;
    } cases[] = {{"enemy attack", 10}, {"union attack", 20}, {"training", 33}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene and earlier mutants go on fighting, so the groups stand 100
        // units apart, at x 0, 100 and 200.
        const float x = 100.f * static_cast<float>(index);
        Mutant* m = nullptr;
        Bot* victim = nullptr;
        if (index == 0) {
            m = MakeMutant<Wolverine>("W", MutantType::Wolverine, TeamType::Enemy, Vec3(x, 0, 0));
            victim = Victim(TeamType::Union, Vec3(x + 1.5f, 0.f, 0.f));
        } else if (index == 1) {
            m = MakeMutant<Storm>("S", MutantType::Storm, TeamType::Union, Vec3(x, 0, 0));
            victim = Victim(TeamType::Enemy, Vec3(x + 1.5f, 0.f, 0.f));
        } else {
            m = MakeMutant<Angel>("A", MutantType::Angel, TeamType::Union, Vec3(x, 0, 0));
            victim = Victim(TeamType::Enemy, Vec3(x + 1.5f, 0.f, 0.f));
        }
        // A second person of the other team, farther away, is never struck.
        Bot* far = Victim(victim->Team(), Vec3(x - 2.5f, 0.f, 0.f));
        m->InitPerson();
        // Gives the detectors time to find the victims before the attack begins. The assertion
        // after it makes sure a missing strike cannot be blamed on an empty detector.
        Step(2);
        ASSERT_TRUE(m->EnemiesDetector->Avialable());
        EXPECT_EQ(victim->HeroStats()->Health, 1000) << "idle mutants do not strike";
        if (index == 2)
            m->BeginTraining();
        else
            m->BeginAttack();
        // The first strike falls in the very first frame of the attack, without waiting for the
        // interval. For the enemy case health goes from 1000 to 990.
        Step();
        EXPECT_EQ(victim->HeroStats()->Health, 1000 - c.damage);
        // The next strike comes exactly 120 frames later, not a frame after.
        Step(119);
        // Still 990 after 119 more frames; the next single frame brings it to 980. With the
        // interval of two seconds this means 60 frames per second.
        EXPECT_EQ(victim->HeroStats()->Health, 1000 - c.damage);
        Step();
        EXPECT_EQ(victim->HeroStats()->Health, 1000 - 2 * c.damage);
        EXPECT_EQ(far->HeroStats()->Health, 1000);
        // One trigger for each strike, so the animation neither repeats nor is skipped.
        EXPECT_EQ(m->AnimationController->Animator->TriggerCount("Attack"), 2);
        ++index;
    }
}

TEST_F(MutantTest, NoStrikeWithoutAVictimInRange) {
    Mutant* m = MakeMutant<Angel>("A", MutantType::Angel, TeamType::Enemy, Vec3(0.f));
    Bot* victim = Victim(TeamType::Union, Vec3(6.f, 0.f, 0.f));  // seen, not in attack range
    m->InitPerson();
    m->BeginAttack();
    // Longer than the two-second interval, so an attack that was merely delayed would show up too.
    StepSeconds(3.f);
    EXPECT_EQ(victim->HeroStats()->Health, 1000);
    EXPECT_EQ(m->AnimationController->Animator->TriggerCount("Attack"), 0);
    // The victim is seen at distance 6 by the view detector of radius 8, which shows that the
    // strike is withheld because of the attack range alone.
    EXPECT_TRUE(m->ViewDetector()->Avialable());
}

TEST_F(MutantTest, StormEffectPlaysFourTenthsAfterTheStrikeEvenIfStormDies) {
    Storm* storm = MakeMutant<Storm>("S", MutantType::Storm, TeamType::Union, Vec3(0.f));
    Bot* victim = Victim(TeamType::Enemy, Vec3(1.5f, 0.f, 0.f));
    storm->InitPerson();
    Step(2);
    storm->BeginAttack();
    Step();
    // One union strike of 20 has landed, which starts the wait for the effect.
    ASSERT_EQ(victim->HeroStats()->Health, 980);
    Own(MutantType::Storm);
    // The fatal blow comes between the strike and its effect, so the effect must not depend on the
    // mutant still being alive.
    storm->HeroStats()->Damage(victim->HeroStats(), 5000);
    ASSERT_TRUE(storm->HeroStats()->IsDead);
    // The two waits bracket the delay of 0.4 seconds: nothing plays at 0.35, and the effect is
    // running at 0.45.
    StepSeconds(0.35f);
    EXPECT_FALSE(storm->particleAttack->isPlaying());
    StepSeconds(0.1f);
    EXPECT_TRUE(storm->particleAttack->isPlaying());
}

TEST_F(MutantTest, StateTableOfTheMutant) {
    Angel* m = MakeMutant<Angel>("A", MutantType::Angel, TeamType::Enemy, Vec3(0.f));
    m->InitPerson();
    EXPECT_EQ(State(m), m->BaseState());
    m->BeginAttack();
    EXPECT_EQ(State(m), m->MutantEnemyAttackState());
    EXPECT_TRUE(m->offscreenTarget->IsActiveTarget());
    // The end of a level sends an attacking mutant back to its base state and switches off its
    // offscreen marker.
    Level::LevelFinish.Invoke();
    EXPECT_EQ(State(m), m->BaseState());
    EXPECT_FALSE(m->offscreenTarget->IsActiveTarget());
    // The same BeginAttack call leads to a different state depending on the team, so the team has
    // to be set before it.
    m->SetTeam(TeamType::Union);
    m->BeginAttack();
    EXPECT_EQ(State(m), m->MutantUnionAttackState());
    m->BeginTraining();
    EXPECT_EQ(State(m), m->MutantDummyState());
    Level::LevelFinish.Invoke();
    EXPECT_EQ(State(m), m->MutantDummyState()) << "a trainee keeps training";
}

TEST_F(MutantTest, NewKindWithAFreeSlotWaitsAndIsRecruited) {
    // The free slot decides the outcome: without it the same blow kills the mutant, as the next
    // test shows.
    OpenSlot(0);
    Angel* m = MakeMutant<Angel>("A", MutantType::Angel, TeamType::Enemy, Vec3(2.f, 0.f, 0.f));
    Bot* hero = Victim(TeamType::Union, Vec3(-5.f, 0.f, 0.f));
    m->InitPerson();
    EXPECT_EQ(Look(m), "Red");
    EXPECT_FALSE(ZoneShown(m));
    // Count leaves out kinds that are recorded but not yet owned, so it stays at 0 here.
    EXPECT_EQ(Mutants().Count(), 0) << "arming adds the kind to the save, not owned";
    m->BeginAttack();
    m->HeroStats()->Damage(hero->HeroStats(), 1000);

    EXPECT_EQ(State(m), m->RecruitingState());
    EXPECT_TRUE(ZoneShown(m));
    EXPECT_TRUE(m->recrutingTarget->IsActiveTarget());
    EXPECT_FALSE(m->offscreenTarget->IsActiveTarget());
    EXPECT_TRUE(m->mainCollider->enabled()) << "the body stays whole";
    EXPECT_TRUE(m->AnimationController->Animator->GetBool("Recruiting"));
    // The kill reward is five coins, all flying to the fighter who dealt the blow. It is paid at
    // the moment of defeat, before it is known whether the recruiting will succeed.
    EXPECT_EQ(coinTargets, std::vector<engine::Transform*>(5, &hero->transform()));
    EXPECT_TRUE(texts.empty());

    // Arming may already have raised this event, so only the difference from here on is checked.
    const int addedBefore = dataAdded;
    // Raises the zone's completion directly, so no hero has to walk into it.
    m->recruitingEventZone->OnInteractedAction.Invoke();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "THANKS!");
    EXPECT_EQ(texts[0].color, (engine::Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_NEAR(texts[0].at.y, Pos(m).y + 3.f, 1e-4f);
    // Recruiting turns the beaten enemy into a living ally: the team changes, the dead flag is
    // cleared, health is full again, the look of its level replaces Red, and it goes straight into
    // the union attack.
    EXPECT_EQ(m->Team(), TeamType::Union);
    EXPECT_FALSE(m->HeroStats()->IsDead);
    EXPECT_EQ(m->HeroStats()->Health, m->HeroStats()->MaxHealth);
    EXPECT_EQ(Look(m), "Angel/Level1");
    EXPECT_TRUE(Mutants().AvialableData(MutantType::Angel));
    EXPECT_EQ(dataAdded, addedBefore + 1);
    EXPECT_EQ(State(m), m->MutantUnionAttackState());
    EXPECT_FALSE(m->AnimationController->Animator->GetBool("Recruiting"));
    EXPECT_FALSE(ZoneShown(m));

    // The kind is owned now: a second enemy of it simply dies.
    Angel* again = MakeMutant<Angel>("A2", MutantType::Angel, TeamType::Enemy, Vec3(9.f, 0, 0));
    again->InitPerson();
    again->HeroStats()->Damage(hero->HeroStats(), 1000);
    EXPECT_EQ(State(again), again->DeathState());
    EXPECT_EQ(Look(again), "Dead");
    EXPECT_FALSE(again->mainCollider->enabled());
    EXPECT_EQ(texts.size(), 1u) << "no text for an owned kind";
    // Five coins from the first defeat and five from the second; an owned kind still pays its
    // reward.
    EXPECT_EQ(coinTargets.size(), 10u);
}

TEST_F(MutantTest, NewKindWithoutAFreeSlotDiesAskingForMoreSlots) {
    Storm* m = MakeMutant<Storm>("S", MutantType::Storm, TeamType::Enemy, Vec3(0.f));
    Bot* hero = Victim(TeamType::Union, Vec3(-5.f, 0.f, 0.f));
    m->InitPerson();
    // No slot has been opened, so the mutant skips the recruiting state and dies at once.
    m->HeroStats()->Damage(hero->HeroStats(), 1000);
    EXPECT_EQ(State(m), m->DeathState());
    EXPECT_EQ(Look(m), "Dead");
    EXPECT_FALSE(ZoneShown(m));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "NEED MORE SLOTS!");
    EXPECT_EQ(texts[0].color, (engine::Color{1.f, 0.f, 0.f, 1.f}));
    // This text appears 2 units above the mutant, while the thanks after recruiting appear at 3.
    EXPECT_NEAR(texts[0].at.y, Pos(m).y + 2.f, 1e-4f);
    EXPECT_EQ(coinTargets.size(), 5u) << "the kill reward is paid";
}

TEST_F(MutantTest, TwoNewKindsAndOneSlotTheSecondTakesTheDeathBranchWhenCompleted) {
    OpenSlot(1);
    Angel* a = MakeMutant<Angel>("A", MutantType::Angel, TeamType::Enemy, Vec3(0.f));
    Wolverine* w =
        MakeMutant<Wolverine>("W", MutantType::Wolverine, TeamType::Enemy, Vec3(10.f, 0.f, 0.f));
    Bot* hero = Victim(TeamType::Union, Vec3(-5.f, 0.f, 0.f));
    a->InitPerson();
    w->InitPerson();
    // Waiting does not reserve the slot. Both mutants find it free when beaten, so both enter the
    // recruiting state, and the conflict is settled only when a zone is completed.
    a->HeroStats()->Damage(hero->HeroStats(), 1000);
    w->HeroStats()->Damage(hero->HeroStats(), 1000);
    EXPECT_EQ(State(a), a->RecruitingState());
    EXPECT_EQ(State(w), w->RecruitingState());

    EXPECT_EQ(coinTargets.size(), 10u) << "each beaten enemy pays its kill reward";

    // Angel takes the only slot, so the check made again on completion fails for Wolverine.
    a->recruitingEventZone->OnInteractedAction.Invoke();
    EXPECT_EQ(a->Team(), TeamType::Union);
    // Emptied so that the counts below show only what completing the second zone causes.
    coinTargets.clear();
    texts.clear();
    w->recruitingEventZone->OnInteractedAction.Invoke();
    EXPECT_EQ(State(w), w->DeathState());
    EXPECT_EQ(Look(w), "Dead");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "NEED MORE SLOTS!");
    EXPECT_TRUE(ZoneShown(w)) << "the zone stays until the level ends";
    EXPECT_FALSE(Mutants().AvialableData(MutantType::Wolverine));
    // The kill reward was paid when it was beaten: completing the zone again and again pays
    // nothing more.
    w->recruitingEventZone->OnInteractedAction.Invoke();
    // Each completion repeats the text, so there are now two, but the reward is not repeated.
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_TRUE(coinTargets.empty());
    Level::LevelFinish.Invoke();
    EXPECT_FALSE(ZoneShown(w));

    // Armed again (a new level), it pays again when beaten.
    w->SetTeam(TeamType::Enemy);
    w->InitPerson();
    w->HeroStats()->Damage(hero->HeroStats(), 1000);
    // The list was emptied earlier and stayed empty, so these five coins all come from the new
    // defeat.
    EXPECT_EQ(coinTargets.size(), 5u);
}

TEST_F(MutantTest, BadgeShowsOneStarPerLevelAboveTheFirst) {
    Angel* m = MakeMutant<Angel>("A", MutantType::Angel, TeamType::Union, Vec3(0.f));
    MutantLevelBar* badge = m->mutantLevelBar;
    // Stars are the level minus one, kept between 0 and 3: level 4 gives 3, level 6 also gives 3,
    // and level 0 gives none. Without stars the container is hidden too. The same badge runs
    // through all rows, so going from 6 to 0 also checks that lit stars are switched off again.
    struct Case {
        int level;
        bool shown;
        int stars;
    } cases[] = {{1, false, 0}, {2, true, 1}, {4, true, 3}, {6, true, 3}, {0, false, 0}};
    for (const Case& c : cases) {
        badge->SetLevel(c.level);
        EXPECT_EQ(badge->container->gameObject().activeSelf(), c.shown) << c.level;
        int on = 0;
        for (engine::Image* star : badge->activeStarImages)
            on += star->gameObject().activeSelf() ? 1 : 0;
        EXPECT_EQ(on, c.stars) << c.level;
        if (c.stars > 0) {
            // Stars fill from the front of the list, so the first one is lit whenever any is.
            EXPECT_TRUE(badge->activeStarImages[0]->gameObject().activeSelf());
        }
    }
}

TEST_F(MutantTest, LevelDrivesBadgeAndLookOfUnionMutantsOnly) {
    // A new record starts at level 1. Both Storms below share this record because it belongs to
    // the kind, so any difference between them comes from their teams.
    Mutants().GetMutantData(MutantType::Storm).AddLevel(2);  // level 3
    Storm* ally = MakeMutant<Storm>("S", MutantType::Storm, TeamType::Union, Vec3(0.f));
    Storm* enemy = MakeMutant<Storm>("E", MutantType::Storm, TeamType::Enemy, Vec3(20, 0, 0));
    ally->InitPerson();
    enemy->InitPerson();
    EXPECT_EQ(Look(ally), "Storm/Level3") << "level 3 shows entry 2";
    EXPECT_EQ(Look(enemy), "Red");
    EXPECT_TRUE(ally->mutantLevelBar->container->gameObject().activeSelf());
    EXPECT_FALSE(enemy->mutantLevelBar->container->gameObject().activeSelf());

    // Level 3 becomes 4 while the ally is already in play, and its look and badge must follow
    // without another InitPerson.
    Mutants().GetMutantData(MutantType::Storm).AddLevel(1);
    EXPECT_EQ(Look(ally), "Storm/Level4");
    int on = 0;
    for (engine::Image* star : ally->mutantLevelBar->activeStarImages)
        on += star->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(on, 3);

    // A disabled mutant no longer follows its record.
    ally->SetEnabled(false);
    // The level is assigned directly and OnChange is then raised by hand, so the change is
    // announced while the ally is disabled. Keeping the Level4 look shows that it no longer
    // listens.
    Mutants().GetMutantData(MutantType::Storm).Level = 1;
    Mutants().GetMutantData(MutantType::Storm).OnChange.Invoke();
    EXPECT_EQ(Look(ally), "Storm/Level4");
}

// Bodies and the catalogues of materials, bodies and templates.
class BodiesTest : public CombatTest {};

TEST_F(BodiesTest, LooksComeFromTheKindsPresetAndEachBodyHasItsOwn) {
    // Builds a body without a mutant, which is enough because the renderer needs only its type,
    // the save and a mesh renderer.
    auto make = [this](MutantType type) {
        GameObject* go = scene->CreateGameObject("Body");
        auto* body = go->AddComponent<BodyRenderer>();
        body->MutantType = type;
        body->playerStorageSO = &playerStorage;
        body->mainMeshRenderer = go->AddComponent<engine::MeshRenderer>();
        return body;
    };
    BodyRenderer* one = make(MutantType::Wolverine);
    BodyRenderer* two = make(MutantType::Wolverine);
    // SetMutantMaterial takes either a level number or a named look. The two bodies are of the
    // same kind, so a material shared between them would show the wrong value in one of the
    // checks.
    one->SetMutantMaterial(2);
    two->SetMutantMaterial(MaterialType::Dead);
    EXPECT_EQ(one->mainMeshRenderer->material, "Wolverine/Level2");
    EXPECT_EQ(two->mainMeshRenderer->material, "Dead");

    // The preview body shows the save's level (reading creates a level-1 record).
    two->Config();
    EXPECT_EQ(two->mainMeshRenderer->material, "Wolverine/Level1");
    // Both bodies are Wolverines and the save keeps one record for a kind, so reading it has added
    // just one.
    EXPECT_EQ(Mutants().MutantDatas().size(), 1u);

    // A look the preset does not have leaves the body as it is, with a warning.
    one->SetMutantMaterial(5);
    EXPECT_EQ(one->mainMeshRenderer->material, "Wolverine/Level2");
    BodyRenderer* jager = make(MutantType::Jager);
    jager->SetMutantMaterial(MaterialType::Red);
    EXPECT_EQ(jager->mainMeshRenderer->material, "");
    EXPECT_TRUE(log.Contains("No level material for Wolverine"));
    EXPECT_TRUE(log.Contains("No Red material for Jager"));
}

TEST_F(BodiesTest, CataloguesReturnTheFirstMatch) {
    MutantStorage& storage = *scene->CreateGameObject("Mutants")->AddComponent<MutantStorage>();
    // Angel is listed twice on purpose: the search stops at "A1" and never returns "A2". A kind
    // that is not listed gives null.
    storage.mutants = {
        {MutantType::Angel, "A1"}, {MutantType::Storm, "S"}, {MutantType::Angel, "A2"}};
    ASSERT_NE(storage.Get(MutantType::Angel), nullptr);
    EXPECT_EQ(*storage.Get(MutantType::Angel), "A1");
    EXPECT_EQ(storage.Get(MutantType::Wolverine), nullptr);

    SoldiersMaterials soldiers;
    // Each preset holds the soldier type, the normal body material and a list of special looks.
    // GetBodyMaterial reads the second part and GetMaterial searches the third.
    soldiers.soldierMaterialPresets = {
        {SoldierType::Riflier,
         "Soldier",
         {{MaterialType::Red, "Red"}, {MaterialType::Dead, "Dead"}}}};
    EXPECT_EQ(*soldiers.GetBodyMaterial(SoldierType::Riflier), "Soldier");
    EXPECT_EQ(*soldiers.GetMaterial(SoldierType::Riflier, MaterialType::Dead), "Dead");

    BodiesStorage& bodies = *scene->CreateGameObject("Bodies")->AddComponent<BodiesStorage>();
    GameObject* go = scene->CreateGameObject("Preview");
    auto* first = go->AddComponent<BodyRenderer>();
    first->MutantType = MutantType::Storm;
    auto* second = go->AddComponent<BodyRenderer>();
    second->MutantType = MutantType::Storm;
    // The list starts with an empty entry, which the search has to pass over, both when it finds
    // Storm behind it and when it runs to the end for Angel.
    bodies.bodyRenderers = {nullptr, first, second};
    EXPECT_EQ(bodies.GetBody(MutantType::Storm), first);
    EXPECT_EQ(bodies.GetBody(MutantType::Angel), nullptr);
}

}  // namespace
}  // namespace combat_test

namespace combat_test {
namespace {

// The badge keeps the rotation that faces the camera from one frame to the next: it must turn
// again as soon as the camera turns, and keep facing it while the mutant under it turns.
TEST_F(MutantTest, BadgeFacesTheCameraAsTheCameraAndTheMutantTurn) {
    GameObject* cameraObject = scene->CreateGameObject("Main Camera");
    cameraObject->transform().SetEulerAngles(Vec3(45.f, 0.f, 0.f));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The controller receives its camera and joins the installs before the mutant and its badge
    // are created.
    auto* cameras = scene->CreateGameObject("Cameras")->AddComponent<CineCameraController>();
    cameras->SetCurrencyCamera(camera);
    Installer::installs.emplace_back(cameras);
    Angel* m = MakeMutant<Angel>("A", MutantType::Angel, TeamType::Union, Vec3(0.f));
    // The badge is a child of the mutant and would inherit this turn, so it has to work against
    // its parent from the start.
    m->transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
    engine::Transform& badge = m->mutantLevelBar->transform();
    // Compares view directions and not positions: the badge must point the same way as the camera,
    // wherever the two stand. Turning about that direction is not covered.
    auto expectFacing = [&](const char* when) {
        const Vec3 want = camera->transform().forward();
        const Vec3 got = badge.forward();
        EXPECT_NEAR(got.x, want.x, 1e-5f) << when;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << when;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << when;
    };
    Step(2);
    expectFacing("at first");
    cameraObject->transform().SetEulerAngles(Vec3(30.f, 120.f, 0.f));
    // A single frame has to be enough for the badge to catch up.
    Step();
    expectFacing("after the camera turned");
    // Now only the parent turns. The camera's rotation is unchanged, so a badge that reacted to
    // the camera alone would be carried away with the mutant.
    m->transform().SetEulerAngles(Vec3(0.f, 200.f, 0.f));
    Step();
    expectFacing("after the mutant turned");
}

}  // namespace
}  // namespace combat_test
