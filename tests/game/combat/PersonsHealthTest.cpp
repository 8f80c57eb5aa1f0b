/*
 * Checks how damage and healing reach a person's health bar, its floating damage numbers and, for
 * bots, the knock-back, the death push and the collider registry. A test changes health through
 * HeroStats, steps the scene frame by frame and then reads the bar, the fills or the bodies.
 * Timing is part of what is checked: the steps land just before or just after a wait or tween
 * ends, so a changed duration in the bar needs new step counts here. PersonsHealthTest hangs one
 * hand-built bar on a person, while BotTest takes its fighters from the shared fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/combat/HealthBar.h"
#include "game/combat/HitPointController.h"
#include "game/frame/GameStorage.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// A person whose health bar (child of the person at creation) has a container and two fills.
class PersonsHealthTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        scene->BeginBatch();
        person = scene->CreateGameObject("Person");
        person->transform().SetPosition(Vec3(3.f, 2.f, 4.f));
        stats = person->AddComponent<HeroStats>();
        GameObject* barObject = scene->CreateGameObject("HealthBar", &person->transform());
        bar = barObject->AddComponent<HealthBar>();
        GameObject* container = scene->CreateGameObject("Container", &barObject->transform());
        bar->mainContainer = &container->transform();
        bar->healthSliderMain = container->AddComponent<engine::Image>();
        bar->healthSliderDublicate = scene->CreateGameObject("Trailing", &container->transform())
                                         ->AddComponent<engine::Image>();
        // Enemy is listed twice, red before blue, so that the colour test can tell the first match
        // from the last.
        bar->healthBarSets = {{TeamType::Enemy, {1.f, 0.f, 0.f, 1.f}},
                              {TeamType::Union, {0.f, 1.f, 0.f, 1.f}},
                              {TeamType::Enemy, {0.f, 0.f, 1.f, 1.f}}};
        stats->healthBar = bar;
        // Keeps hits from raising damage numbers; the test about those numbers turns it on again.
        stats->canPlayHit = false;
        damager = scene->CreateGameObject("Damager")->AddComponent<HeroStats>();
        scene->EndBatch();
    }
    bool Shown() const { return bar->IsShown(); }

    GameObject* person = nullptr;
    HeroStats* stats = nullptr;
    HealthBar* bar = nullptr;
    HeroStats* damager = nullptr;
};

TEST_F(PersonsHealthTest, NewPersonShowsItsBarForThreeRealSecondsThenHidesIt) {
    // Half-speed game time: the wait is real time, the scale-out tween game time.
    engine::Clock::timeScale = 0.5f;
    Step();
    EXPECT_TRUE(Shown());
    StepSeconds(2.9f);
    EXPECT_TRUE(Shown());
    // At half speed the 0.3 s tween takes 0.6 s of real time, so the bar is gone 3.6 s after it
    // appeared, within the 3.7 s stepped by now.
    StepSeconds(0.8f);  // 3 s real + the 0.3 s tween at half speed
    EXPECT_FALSE(Shown());
}

TEST_F(PersonsHealthTest, WoundedKeepsTheBarAndAFullHealHidesItThreeSecondsLater) {
    // Outlasts the first showing (3 s and the 0.3 s tween), so that the bar seen later can only
    // come from the hit.
    StepSeconds(4.f);
    ASSERT_FALSE(Shown());
    stats->Damage(damager, 30);
    Step();
    EXPECT_TRUE(Shown());
    StepSeconds(10.f);
    EXPECT_TRUE(Shown()) << "a wounded person keeps its bar";
    // 70 + 50 would be 120. Reaching the maximum is what starts the three-second wait again.
    stats->AddHealth(50);  // capped at the maximum
    EXPECT_EQ(stats->Health, 100);
    StepSeconds(2.9f);
    EXPECT_TRUE(Shown());
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown());
}

TEST_F(PersonsHealthTest, DeathHidesTheBarAndItStaysHidden) {
    Step();
    stats->Damage(damager, 60);
    Step();
    stats->Damage(damager, 60);
    EXPECT_TRUE(stats->IsDead);
    // Long enough for the 0.3 s tween but far short of the 3 s wait, so this passes only if death
    // hides the bar at once.
    StepSeconds(0.4f);
    EXPECT_FALSE(Shown());
    StepSeconds(4.f);
    EXPECT_FALSE(Shown());
    stats->Damage(damager, 10);  // the dead take no damage and show nothing
    StepSeconds(1.f);
    EXPECT_FALSE(Shown());
}

TEST_F(PersonsHealthTest, BarWithoutHidingStaysShown) {
    person->SetActive(false);
    // Changed while the person is inactive, so that the activation below already finds hiding
    // switched off.
    stats->canHideBar = false;
    bar->Show(false);
    person->SetActive(true);
    EXPECT_TRUE(Shown());
    StepSeconds(5.f);
    EXPECT_TRUE(Shown());
}

TEST_F(PersonsHealthTest, FillsFollowHealthFrontFirstThenTrailing) {
    Step();
    stats->Damage(damager, 25);
    StepSeconds(0.1f);
    EXPECT_NEAR(bar->healthSliderMain->fillAmount, 0.75f, 1e-3f);
    EXPECT_GT(bar->healthSliderDublicate->fillAmount, 0.9f) << "the trailing fill waits";
    // 0.45 s after the hit: the front fill took 0.1 s, and the trailing fill starts when it
    // arrives and takes 0.3 s, so both have ended at 0.4 s.
    StepSeconds(0.35f);
    EXPECT_NEAR(bar->healthSliderDublicate->fillAmount, 0.75f, 1e-3f);

    struct Case {
        int health, max;
        // A maximum of zero must give an empty bar and no division by zero; 150 of 100 and -20 of
        // 100 are held to the range 0 to 1.
        float fill;
    } cases[] = {{5, 0, 0.f}, {150, 100, 1.f}, {-20, 100, 0.f}, {1, 4, 0.25f}};
    for (const Case& c : cases) {
        bar->SetHealth(c.health, c.max);
        StepSeconds(0.15f);
        EXPECT_NEAR(bar->healthSliderMain->fillAmount, c.fill, 1e-3f)
            << c.health << " of " << c.max;
    }
}

TEST_F(PersonsHealthTest, HitsBeforeTheFillsArriveSendThemOnFromWhereTheyAre) {
    Step();
    stats->Damage(damager, 25);
    Step(3);  // half of the front fill's 0.1 s
    // Halfway from 1 to 0.75. The fills are linear, which all the numbers in this test rely on.
    EXPECT_NEAR(bar->healthSliderMain->fillAmount, 0.875f, 1e-4f);
    stats->Damage(damager, 25);
    Step(3);
    EXPECT_NEAR(bar->healthSliderMain->fillAmount, 0.6875f, 1e-4f) << "from 0.875 on to 0.5";
    Step(3);
    EXPECT_NEAR(bar->healthSliderMain->fillAmount, 0.5f, 1e-6f);
    // The second hit restarted the front fill before it arrived, so the trailing fill has not left
    // 1 yet. Had the first hit's arrival at frame 6 still counted, it would have been moving for
    // three frames.
    EXPECT_NEAR(bar->healthSliderDublicate->fillAmount, 1.f, 1e-6f);
    Step(9);  // half of the trailing fill's 0.3 s
    EXPECT_NEAR(bar->healthSliderDublicate->fillAmount, 0.75f, 1e-4f);
    // The next hit's front fill arrives while the trailing fill is on its way: the trailing
    // fill goes on from there to the newest health, not to the one before.
    stats->Damage(damager, 30);
    // Health went from 50 to 20. In these six frames the front fill runs its whole way, while the
    // trailing fill goes from frame 9 to frame 15 of its way to 0.5.
    Step(6);
    EXPECT_NEAR(bar->healthSliderMain->fillAmount, 0.2f, 1e-6f);
    const float reached = 1.f - 0.5f * 15.f / 18.f;  // 15 of its 18 frames towards 0.5
    EXPECT_NEAR(bar->healthSliderDublicate->fillAmount, reached, 1e-4f);
    Step(9);
    // The new trailing tween also takes 18 frames, so after nine it is midway between about 0.583
    // and 0.2, near 0.392.
    EXPECT_NEAR(bar->healthSliderDublicate->fillAmount, (reached + 0.2f) * 0.5f, 1e-4f);
    Step(9);
    EXPECT_NEAR(bar->healthSliderDublicate->fillAmount, 0.2f, 1e-6f);
}

TEST_F(PersonsHealthTest, BarColourIsTheFirstSetOfTheTeamOrNothing) {
    stats->Config(TeamType::Enemy);
    EXPECT_EQ(bar->healthSliderMain->color, (engine::Color{1.f, 0.f, 0.f, 1.f}));
    stats->Config(TeamType::Union);
    EXPECT_EQ(bar->healthSliderMain->color, (engine::Color{0.f, 1.f, 0.f, 1.f}));
    bar->healthBarSets.clear();
    bar->SetHealthBarColor(TeamType::Union);
    // With no set for the team the colour becomes all zeros; the green from before is not kept.
    EXPECT_EQ(bar->healthSliderMain->color, (engine::Color{0.f, 0.f, 0.f, 0.f}));
}

TEST_F(PersonsHealthTest, BarLiesUnderItsOwnerAndGoesWithIt) {
    EXPECT_EQ(bar->transform().parent(), nullptr) << "detached on creation";
    Step();
    Vec3 at = bar->transform().position();
    // The bar moves at a constant speed: 6 units per second make 0.1 in one frame, so y goes from
    // 2 to 1.9.
    EXPECT_NEAR(at.y, 2.f - HealthBar::FollowSpeed * kDt, 1e-4f) << "starts where it was";
    StepSeconds(1.f);
    at = bar->transform().position();
    EXPECT_NEAR(at.x, 3.f, 1e-3f);
    // The height is absolute: the person stands at y = 2, yet that is not added.
    EXPECT_NEAR(at.y, HealthBar::Height, 1e-3f);
    EXPECT_NEAR(at.z, 4.f, 1e-3f);
    person->transform().SetPosition(Vec3(9.f, 5.f, 4.f));
    Step();
    // Only x moves the bar here. The person's jump to y = 5 takes no share of the step, which
    // stays the full 0.1.
    EXPECT_NEAR(bar->transform().position().x, 3.f + HealthBar::FollowSpeed * kDt, 1e-3f)
        << "a shown bar follows at 6 units per second";
    // The bar is no longer a child of the person, so it does not end as part of its hierarchy and
    // has to follow by itself.
    engine::Object::Destroy(person);
    Step(2);
    EXPECT_EQ(scene->Find("HealthBar"), nullptr);
}

// The number is about the person hit, so that its quick hits merge; its colour tells the
// damage the player's side takes (the warning colour) from the damage it deals.
TEST_F(PersonsHealthTest, DamageNumberRisesOverThePersonInItsSidesColour) {
    GameStorage storage;
    storage.GameParameters().ColorWarrning = {1.f, 0.2f, 0.2f, 1.f};
    storage.GameParameters().ColorDamageDealt = {0.3f, 1.f, 0.3f, 1.f};
    stats->gameStorageSO = &storage;
    std::vector<int> numbers;
    std::vector<Vec3> places;
    std::vector<engine::Color> colours;
    engine::Subscriptions subs;
    // The subscription is declared after the vectors its callback fills, so it is destroyed before
    // them.
    subs.Add(HitPoints::HitPointController::PlayTargetHitPointAction,
             [&](const engine::Object* target, Vec3 at, int n, engine::Color colour,
                 std::string_view icon, float scale) {
                 EXPECT_EQ(target, stats);
                 EXPECT_EQ(icon, "heart");
                 EXPECT_EQ(scale, 1.f);
                 numbers.push_back(n);
                 places.push_back(at);
                 colours.push_back(colour);
             });
    stats->heartSprite = "heart";
    stats->canPlayHit = true;
    stats->Damage(damager, 7);
    // Changes sides between two hits, so that one person shows both colours.
    stats->Config(TeamType::Enemy);
    stats->Damage(damager, 3);
    stats->canPlayHit = false;
    stats->Damage(damager, 8);
    // Damage is reported as a negative number, and the hit of 8 is missing because canPlayHit was
    // off.
    ASSERT_EQ(numbers, (std::vector<int>{-7, -3}));
    const Vec3 centre = person->transform().position() + engine::kVecUp;
    EXPECT_LE(glm::distance(places[0], centre), 1.5f + 1e-4f);
    EXPECT_EQ(colours[0], (engine::Color{1.f, 0.2f, 0.2f, 1.f})) << "the player's side is hit";
    EXPECT_EQ(colours[1], (engine::Color{0.3f, 1.f, 0.3f, 1.f})) << "the enemy is hit";
}

// Bots: knock-back, death push and the Persons registry.
class BotTest : public CombatTest {};

TEST_F(BotTest, HitKnocksTheBotBackByATenthOfTheDistance) {
    Bot* bot = MakeFighter<Bot>("Bot", TeamType::Enemy, Vec3(0.f, 0.f, 0.f));
    Bot* other = MakeFighter<Bot>("Other", TeamType::Union, Vec3(0.f, 0.f, -20.f));
    bot->InitPerson();
    other->InitPerson();
    // The damager is 20 units behind on z, so the push is 2 units towards +z.
    bot->HeroStats()->Damage(other->HeroStats(), 10);
    StepSeconds(0.35f);
    EXPECT_NEAR(Pos(bot).z, 2.f, 1e-3f);
    EXPECT_EQ(bot->AnimationController->Animator->TriggerCount("Hit"), 1);

    // A damager standing on the bot moves it nowhere.
    other->transform().SetPosition(Pos(bot));
    bot->HeroStats()->Damage(other->HeroStats(), 10);
    StepSeconds(0.35f);
    // With both at one point the push has no direction. A zero vector normalized to NaN would fail
    // here too, as EXPECT_NEAR rejects NaN.
    EXPECT_NEAR(glm::distance(Pos(bot), Pos(other)), 0.f, 1e-4f);
}

TEST_F(BotTest, DeathTurnsTheBodyLimpAndPushesItAwayFromTheKiller) {
    Bot* bot = MakeFighter<Bot>("Bot", TeamType::Enemy, Vec3(0.f, 0.f, 0.f));
    Bot* killer = MakeFighter<Bot>("Killer", TeamType::Union, Vec3(-10.f, 0.f, 0.f));
    bot->InitPerson();
    EXPECT_EQ(persons->Get(bot->mainCollider), bot);
    bot->HeroStats()->Damage(killer->HeroStats(), 1000);
    EXPECT_FALSE(bot->mainCollider->enabled());
    EXPECT_FALSE(bot->mobRagdoll->mainRigidbody->isKinematic);
    // The killer stands at x = -10, so away from it is +x, with nothing along z.
    EXPECT_GT(bot->mobRagdoll->mainRigidbody->velocity.x, 0.f);
    EXPECT_NEAR(bot->mobRagdoll->mainRigidbody->velocity.z, 0.f, 1e-4f);

    // A killer on the very spot gives no push at all.
    Bot* second = MakeFighter<Bot>("Second", TeamType::Enemy, Vec3(5.f, 0.f, 0.f));
    second->InitPerson();
    killer->transform().SetPosition(Pos(second));
    second->HeroStats()->Damage(killer->HeroStats(), 1000);
    EXPECT_EQ(second->mobRagdoll->mainRigidbody->velocity, Vec3(0.f));
}

TEST_F(BotTest, ArmingRegistersOnceAndTheFirstOwnerOfAColliderStays) {
    Bot* bot = MakeFighter<Bot>("Bot", TeamType::Enemy, Vec3(0.f));
    Bot* other = MakeFighter<Bot>("Other", TeamType::Enemy, Vec3(5.f, 0.f, 0.f));
    bot->InitPerson();
    bot->InitPerson();
    const int count = persons->Count();
    persons->Add(other, bot->mainCollider);
    // Adding under a taken key changes nothing: neither the count nor the owner.
    EXPECT_EQ(persons->Count(), count);
    EXPECT_EQ(persons->Get(bot->mainCollider), bot);
    EXPECT_EQ(persons->Get(other->mainCollider), nullptr) << "not armed yet";
    EXPECT_TRUE(bot->StateMachine() != nullptr);
    // InitPerson creates the state machine, but a plain Bot never puts it into a state.
    EXPECT_FALSE(bot->stateMachineInited()) << "a plain bot has no state";
}

}  // namespace
}  // namespace combat_test
