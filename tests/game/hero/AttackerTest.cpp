#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/BattleZone.h"
#include "game/combat/Persons.h"
#include "game/combat/Props.h"
#include "game/combat/PropsManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"
#include "game/hero/Attacker.h"
#include "game/progress/HeroData.h"
#include "game/ui/GamePanelController.h"
#include "tests/game/hero/HeroFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A fighter that only stands and takes hits.
class StandingPerson : public engine::Component, public IPerson {
public:
    ::HeroStats* stats = nullptr;
    TeamType team = TeamType::Enemy;
    ::HeroStats* HeroStats() const override { return stats; }
    TeamType Team() const override { return team; }
    engine::Transform* Transform() const override { return &transform(); }
    void InitPerson() override {}
};

// The hero of the hero fixture with its attacker (collection radius 4, so props are let go
// beyond 6), the battle zone, the props manager and the persons registry, prepared for play.
// The hero's detector reaches 5 (dropping persons beyond 7.5).
class AttackerTest : public hero_test::HeroTest {
protected:
    static constexpr float kRadius = 4.f;

    void SetUp() override {
        HeroTest::SetUp();
        persons = scene->CreateGameObject("Persons")->AddComponent<Persons>();
        propsManager = scene->CreateGameObject("PropsManager")->AddComponent<PropsManager>();
        zone = scene->CreateGameObject("BattleZone")->AddComponent<BattleZone>();
        Installer::installs.emplace_back(persons);
        Installer::installs.emplace_back(propsManager);

        scene->BeginBatch();
        GameObject* go = scene->CreateGameObject("Attacker", &hero->transform());
        auto* sphere = go->AddComponent<engine::SphereCollider>(kRadius, true);
        attacker = go->AddComponent<Attacker>();
        attacker->playerStorageSO = &playerStorage;
        attacker->gameStorageSO = &gameStorage;
        attacker->sphereCollider = sphere;
        attacker->detector = detector;
        attacker->parentPlayer = controller;
        circle = scene->CreateGameObject("Circle", &go->transform())
                     ->AddComponent<engine::CanvasGroup>();
        point =
            scene->CreateGameObject("Point", &go->transform())->AddComponent<engine::CanvasGroup>();
        circle->alpha = 0.f;
        point->alpha = 0.f;
        attacker->circleCanvasGroup = circle;
        attacker->enemyTargetPointCanvas = point;
        scene->EndBatch();
        attacker->Construct(propsManager, joystick, zone);

        subs.Add(HeroData::ChangedXP, [this](int32_t xp) { xpGains.push_back(xp); });
        // Hero set-up, detector start and attacker preparation, as at the start of a run.
        GameManager::PrepareLevelAction.Invoke();
        Step(30);
    }
    void TearDown() override {
        subs.Clear();
        HeroTest::TearDown();
    }

    StandingPerson* MakePerson(const std::string& name, Vec3 at, int health,
                               TeamType team = TeamType::Enemy) {
        scene->BeginBatch();
        GameObject* go = scene->CreateGameObject(name);
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<engine::SphereCollider>(0.5f);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* person = go->AddComponent<StandingPerson>();
        person->team = team;
        person->stats = go->AddComponent<HeroStats>();
        person->stats->canPlayHit = false;
        person->stats->MaxHealth = health;
        person->stats->Health = health;
        scene->EndBatch();
        persons->Add(person, body);
        return person;
    }
    Props* MakeProp(const std::string& name, Vec3 at, std::string tag = "Props") {
        scene->BeginBatch();
        GameObject* go = scene->CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>(Vec3(1.f));
        auto* prop = go->AddComponent<Props>();
        prop->mainCollider = box;
        prop->bodyContainer = &scene->CreateGameObject("Body", &go->transform())->transform();
        scene->EndBatch();
        prop->Prepare();
        return prop;
    }
    // The pointer goes down and up again in the same frame: the stick ends released.
    void Tap() {
        joystick->SetInput(Vec2(0.f, 1.f));
        joystick->Release();
    }
    bool Collected(const Props* prop) const {
        for (const auto& entry : attacker->DetectedProps())
            if (entry.Get() == prop)
                return true;
        return false;
    }
    static int Lost(const StandingPerson* p) { return p->stats->MaxHealth - p->stats->Health; }
    static int Thrown(const std::vector<Props*>& props) {
        int n = 0;
        for (const Props* p : props)
            n += p->CanUse ? 0 : 1;
        return n;
    }
    bool AttackAnimation() const { return animator->GetBool("HeroAttack"); }

    Persons* persons = nullptr;
    PropsManager* propsManager = nullptr;
    BattleZone* zone = nullptr;
    Attacker* attacker = nullptr;
    engine::CanvasGroup* circle = nullptr;
    engine::CanvasGroup* point = nullptr;
    engine::Subscriptions subs;
    std::vector<int32_t> xpGains;
};

TEST_F(AttackerTest, PropsInReachAreCollectedOnceAndForgottenBeyondOneAndAHalfRadii) {
    Props* crate = MakeProp("Crate", Vec3(2.f, 0.f, 0.f));
    Props* untagged = MakeProp("Rock", Vec3(-2.f, 0.f, 0.f), "Untagged");
    Step(2);
    EXPECT_TRUE(Collected(crate));
    EXPECT_FALSE(Collected(untagged));
    EXPECT_TRUE(engine::Tweens::IsTweening(crate->bodyContainer));  // it shakes
    EXPECT_FALSE(engine::Tweens::IsTweening(untagged->bodyContainer));

    // Out of the sphere but within 1.5 radii: kept, and not added twice on the way back.
    crate->transform().SetPosition(Vec3(5.5f, 0.f, 0.f));
    Step(3);
    crate->transform().SetPosition(Vec3(2.f, 0.f, 0.f));
    Step(3);
    EXPECT_EQ(attacker->DetectedProps().size(), 1u);

    crate->transform().SetPosition(Vec3(6.5f, 0.f, 0.f));
    Step(2);
    EXPECT_FALSE(Collected(crate));
    EXPECT_FALSE(engine::Tweens::IsTweening(crate->bodyContainer));

    crate->transform().SetPosition(Vec3(2.f, 0.f, 0.f));
    Step(2);
    EXPECT_TRUE(Collected(crate));
    EXPECT_TRUE(engine::Tweens::IsTweening(crate->bodyContainer));

    // A prop that goes with its level leaves no entry behind.
    scene->Destroy(&crate->gameObject());
    Step(2);
    EXPECT_TRUE(attacker->DetectedProps().empty());
}

TEST_F(AttackerTest, ReleasingAttacksOnlyInAStartedFightWithAnEnemyDetected) {
    struct Case {
        const char* name;
        bool started;
        bool enemyNear;
        bool trying;  // the attack keeps looking for an enemy while released
        bool attacks;
    };
    const Case cases[] = {
        {"before the fight", false, true, false, false},
        {"no enemy detected", true, false, true, false},
        {"enemy in a started fight", true, true, true, true},
    };
    Props* crate = MakeProp("Crate", Vec3(0.f, 0.f, 2.f));
    // An ally in reach is detected too, but is not an enemy.
    MakePerson("Ally", Vec3(-2.f, 0.f, 2.f), 100, TeamType::Union);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandingPerson* enemy = nullptr;
        if (c.enemyNear)
            enemy = MakePerson("Enemy", Vec3(0.f, 0.f, 4.f), 100);
        if (c.started)
            zone->BeginBattle();
        Step(2);
        Tap();
        EXPECT_EQ(attacker->IsAttacking(), c.trying);
        StepSeconds(1.f);
        EXPECT_EQ(!crate->CanUse, c.attacks);
        if (enemy) {
            EXPECT_EQ(Lost(enemy), c.attacks ? attacker->getDamageForce() : 0);
        }

        zone->BattleFinish();
        joystick->SetInput(Vec2(0.f, 1.f));  // ends any repeating
        StepSeconds(4.f);
        joystick->Release();
        if (enemy)
            scene->Destroy(&enemy->gameObject());
        Step(2);
        ASSERT_TRUE(crate->CanUse);
    }
}

TEST_F(AttackerTest, AVolleyThrowsEachUsablePropAtAnEnemyAndRepeatsWhileReleased) {
    controller->isDizzed = true;  // a pushed stick does not walk the hero away
    const std::vector<Props*> props = {MakeProp("Crate1", Vec3(-2.f, 0.f, 1.f)),
                                       MakeProp("Crate2", Vec3(0.f, 0.f, 2.f)),
                                       MakeProp("Crate3", Vec3(2.f, 0.f, 1.f))};
    StandingPerson* a = MakePerson("EnemyA", Vec3(0.f, 0.f, 4.f), 1000);
    StandingPerson* b = MakePerson("EnemyB", Vec3(3.f, 0.f, 3.f), 1000);
    StandingPerson* ally = MakePerson("Ally", Vec3(-3.f, 0.f, 3.f), 1000, TeamType::Union);
    zone->BeginBattle();
    Step(2);
    ASSERT_EQ(attacker->DetectedProps().size(), 3u);
    const int force = attacker->getDamageForce();
    ASSERT_EQ(force, 10);  // Force at level 1 of the balance

    Tap();
    EXPECT_EQ(Thrown(props), 1);
    EXPECT_TRUE(AttackAnimation());
    Step(5);
    EXPECT_EQ(Thrown(props), 1);
    Step(1);
    EXPECT_EQ(Thrown(props), 2);
    Step(6);
    EXPECT_EQ(Thrown(props), 3);
    // Lift 0.3 s, hold 0.2 s, flight 0.3 s: the last lands 1 s after the first was lifted.
    StepSeconds(0.85f);
    EXPECT_EQ(Lost(a) + Lost(b), 3 * force);
    EXPECT_EQ(Lost(a) % force + Lost(b) % force, 0);
    EXPECT_EQ(Lost(ally), 0);
    EXPECT_EQ(xpGains, (std::vector<int32_t>{1, 1, 1}));  // XpDamage per hit

    // Still released: empty volleys every 0.5 s until the props regrow, 3 s after landing;
    // the volley that finds the first one back throws each of them as it returns.
    EXPECT_TRUE(attacker->IsAttacking());
    StepSeconds(2.5f);
    EXPECT_EQ(Thrown(props), 3);
    EXPECT_EQ(Lost(a) + Lost(b), 3 * force);
    StepSeconds(1.75f);
    EXPECT_EQ(Lost(a) + Lost(b), 6 * force);
    EXPECT_EQ(Lost(ally), 0);
    EXPECT_GT(Lost(a), 0);  // both enemies are chosen over six throws with this seed
    EXPECT_GT(Lost(b), 0);

    // Holding the stick ends the animation and, after the running pause, the repeating.
    joystick->SetInput(Vec2(1.f, 0.f));
    EXPECT_FALSE(AttackAnimation());
    StepSeconds(0.6f);
    EXPECT_FALSE(attacker->IsAttacking());
    StepSeconds(5.f);
    EXPECT_EQ(Lost(a) + Lost(b), 6 * force);
    EXPECT_EQ(Thrown(props), 0);
}

TEST_F(AttackerTest, AStillHeroThrowsAtAnEnemyThatWalksUpWithinAPause) {
    const std::vector<Props*> props = {MakeProp("Crate1", Vec3(-2.f, 0.f, 1.f)),
                                       MakeProp("Crate2", Vec3(0.f, 0.f, 2.f)),
                                       MakeProp("Crate3", Vec3(2.f, 0.f, 1.f))};
    zone->BeginBattle();
    Step(2);
    Tap();  // nobody in reach yet
    StepSeconds(3.f);
    EXPECT_EQ(Thrown(props), 0);
    EXPECT_TRUE(attacker->IsAttacking());

    StandingPerson* soldier = MakePerson("Soldier", Vec3(0.f, 0.f, 4.f), 1000);
    StepSeconds(0.55f);  // the next try comes at most one pause later
    EXPECT_GE(Thrown(props), 1);
    StepSeconds(1.5f);
    EXPECT_EQ(Thrown(props), 3);
    EXPECT_EQ(Lost(soldier), 3 * attacker->getDamageForce());

    // Walking again ends the trying; the fight's end ends it too.
    joystick->SetInput(Vec2(0.f, 1.f));
    controller->isDizzed = true;
    StepSeconds(0.6f);
    EXPECT_FALSE(attacker->IsAttacking());
    joystick->Release();
    Tap();
    EXPECT_TRUE(attacker->IsAttacking());
    zone->BattleFinish();
    StepSeconds(0.6f);
    EXPECT_FALSE(attacker->IsAttacking());
}

TEST_F(AttackerTest, AKillAwardsXpKillThenXpDamageAndATargetGoneByLandingNothing) {
    Props* crate = MakeProp("Crate", Vec3(0.f, 0.f, 2.f));
    zone->BeginBattle();

    // One hit kills: XpKill (5) and then XpDamage (1).
    StandingPerson* weak = MakePerson("Weak", Vec3(0.f, 0.f, 4.f), 10);
    Step(2);
    Tap();
    StepSeconds(1.f);
    EXPECT_TRUE(weak->stats->IsDead);
    EXPECT_EQ(xpGains, (std::vector<int32_t>{5, 1}));
    joystick->SetInput(Vec2(0.f, 1.f));
    controller->isDizzed = true;
    StepSeconds(3.5f);
    joystick->Release();
    ASSERT_TRUE(crate->CanUse);

    // Killed by someone else while the prop flies: no damage, no experience.
    xpGains.clear();
    StandingPerson* other = MakePerson("Other", Vec3(1.f, 0.f, 4.f), 100);
    int hits = 0;
    subs.Add(other->stats->OnDamagedAction, [&](HeroStats*) { ++hits; });
    Step(2);
    Tap();
    StepSeconds(0.4f);
    other->stats->Damage(nullptr, 1000);
    ASSERT_EQ(hits, 1);
    StepSeconds(0.6f);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(xpGains.empty());
    EXPECT_FALSE(crate->bodyContainer->gameObject().activeSelf());  // thrown all the same

    // Gone altogether before the prop is up: the prop is not left hanging; it regrows.
    StepSeconds(3.5f);
    ASSERT_TRUE(crate->CanUse);
    StandingPerson* last = MakePerson("Last", Vec3(-1.f, 0.f, 4.f), 100);
    Step(2);
    Tap();
    ASSERT_FALSE(crate->CanUse);
    scene->Destroy(&last->gameObject());
    StepSeconds(4.f);
    EXPECT_TRUE(crate->CanUse);
    EXPECT_TRUE(crate->bodyContainer->gameObject().activeSelf());
    EXPECT_LT(glm::distance(crate->transform().position(), Vec3(0.f, 0.f, 2.f)), 1e-4f);
    EXPECT_TRUE(xpGains.empty());
}

TEST_F(AttackerTest, MarkersFadeInAFightAndGlideToTheNearestEnemyAndBack) {
    bool hint = false;
    int hints = 0;
    subs.Add(GamePanelController::ShowAttackTutorialAction, [&](bool show) {
        hint = show;
        ++hints;
    });
    StandingPerson* far = MakePerson("Far", Vec3(3.f, 0.f, 3.5f), 100);
    MakePerson("Near", Vec3(0.f, 0.f, 4.f), 100);
    Step(2);
    EXPECT_EQ(hints, 2);  // every detector tick
    EXPECT_FALSE(hint);
    EXPECT_FLOAT_EQ(circle->alpha, 0.f);
    // Detached when prepared: the hero's turning does not carry them.
    EXPECT_EQ(point->transform().parent(), nullptr);
    EXPECT_EQ(circle->transform().parent(), nullptr);

    zone->BeginBattle();
    Step(1);
    EXPECT_FLOAT_EQ(circle->alpha, 0.25f);  // 15 x 1/60 of the way
    EXPECT_FLOAT_EQ(point->alpha, 0.25f);
    Step(1);
    EXPECT_FLOAT_EQ(circle->alpha, 0.4375f);
    // 25 units a second toward the nearer enemy (4 away, "Far" is 4.6 away).
    EXPECT_NEAR(point->transform().position().z, 2.f * 25.f / 60.f, 1e-3f);
    EXPECT_NEAR(point->transform().position().x, 0.f, 1e-4f);
    Step(8);
    EXPECT_NEAR(glm::distance(point->transform().position(), Vec3(0.f, 0.f, 4.f)), 0.f, 1e-4f);

    // The hint shows while the stick is held in range of an enemy.
    joystick->SetInput(Vec2(0.f, 1e-3f));
    controller->isDizzed = true;
    Step(1);
    EXPECT_TRUE(hint);
    joystick->Release();
    Step(1);
    EXPECT_FALSE(hint);

    // Fully shown, the circle lags behind the hero at 6 units a second.
    StepSeconds(1.f);
    ASSERT_FLOAT_EQ(circle->alpha, 1.f);
    hero->transform().SetPosition(Vec3(3.f, 0.f, 0.f));
    Step(1);
    EXPECT_NEAR(circle->transform().position().x, 6.f / 60.f, 1e-3f);

    // The fight ends: hidden again, the circle snaps back to the hero and the point glides back.
    zone->BattleFinish();
    scene->Destroy(&far->gameObject());
    Step(1);
    EXPECT_FLOAT_EQ(circle->alpha, 0.75f);
    EXPECT_NEAR(circle->transform().position().x, hero->transform().position().x, 1e-3f);
    const float before = glm::distance(point->transform().position(), HeroPosition());
    Step(1);
    EXPECT_NEAR(glm::distance(point->transform().position(), HeroPosition()), before - 25.f / 60.f,
                1e-3f);
    StepSeconds(2.f);
    EXPECT_FLOAT_EQ(point->alpha, 0.f);
    EXPECT_LT(glm::distance(point->transform().position(), HeroPosition()), 1e-3f);
}

TEST_F(AttackerTest, ADisabledAttackerIgnoresTheStickAndResumesDetectingWhenEnabled) {
    Props* crate = MakeProp("Crate", Vec3(0.f, 0.f, 2.f));
    MakePerson("Enemy", Vec3(0.f, 0.f, 4.f), 100);
    zone->BeginBattle();
    Step(2);
    ASSERT_TRUE(attacker->IsDetecting());

    attacker->SetEnabled(false);
    EXPECT_FALSE(attacker->IsDetecting());
    Tap();
    StepSeconds(0.5f);
    EXPECT_TRUE(crate->CanUse);

    attacker->SetEnabled(true);
    EXPECT_TRUE(attacker->IsDetecting());
    Step(5);
    EXPECT_GT(point->alpha, 0.5f);
    Tap();
    EXPECT_FALSE(crate->CanUse);
}

}  // namespace
