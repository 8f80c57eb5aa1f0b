#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Clock.h"
#include "game/combat/Bullet.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/Gun.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Level.h"
#include "game/combat/MaterialsStorage.h"
#include "game/combat/Persons.h"
#include "game/combat/Soldier.h"
#include "game/combat/SoldierAttackState.h"
#include "game/combat/SoldierBaseState.h"
#include "game/combat/SoldierDeathState.h"
#include "game/frame/Installer.h"
#include "game/presentation/ParticleController.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// A plain person with a body collider, registered in Persons.
class Mark : public engine::Component, public IPerson {
public:
    ::HeroStats* stats = nullptr;
    TeamType team = TeamType::Union;
    ::HeroStats* HeroStats() const override { return stats; }
    TeamType Team() const override { return team; }
    engine::Transform* Transform() const override { return &transform(); }
    void InitPerson() override {}
};

class SoldierTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("soldiers");
        engine::Scene::SetCurrent(scene.get());
        engine::PhysicsWorld::Attach(*scene);
        persons = scene->CreateGameObject("Persons")->AddComponent<Persons>();
        Installer::installs.emplace_back(persons);
        scene->RegisterTemplate("TestBullet", [](engine::Scene& s, engine::Transform* parent) {
            GameObject* go = s.CreateGameObject("Bullet", parent);
            go->AddComponent<Bullet>()->particleTypeHit = ParticleType::HitRifle;
            auto* sphere = go->AddComponent<engine::SphereCollider>();
            sphere->isTrigger = true;
            sphere->radius = 0.2f;
            go->AddComponent<engine::Rigidbody>()->isKinematic = true;
            return go;
        });
        subs.Add(ParticleController::PlayParticleAction,
                 [this](Vec3, ParticleType type) { effects.push_back(type); });
    }
    void TearDown() override {
        subs.Clear();
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }

    // A soldier at `at` facing +z with a detector of `radius`, armed (InitPerson).
    Soldier* MakeSoldier(const std::string& name, Vec3 at, TeamType team, float radius = 10.f) {
        scene->BeginBatch();
        GameObject* root = scene->CreateGameObject(name);
        root->transform().SetLocalPosition(at);
        root->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* body = root->AddComponent<engine::SphereCollider>();
        body->radius = 0.5f;
        auto* stats = root->AddComponent<HeroStats>();
        stats->canPlayHit = false;
        auto* soldier = root->AddComponent<Soldier>();
        soldier->mainCollider = body;
        soldier->heroStats = stats;
        soldier->team = team;
        GameObject* sensor = scene->CreateGameObject("Detector", &root->transform());
        auto* sphere = sensor->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = radius;
        soldier->EnemiesDetector = sensor->AddComponent<EnemiesDetector>();
        soldier->EnemiesDetector->sphereCollider = sphere;
        GameObject* gunObject = scene->CreateGameObject("Rifle", &root->transform());
        gunObject->transform().SetLocalPosition(Vec3(0.f, 0.f, 0.8f));
        auto* gun = gunObject->AddComponent<Gun>();
        gun->bulletPrefab = "TestBullet";
        gun->shotPoint = &gunObject->transform();
        soldier->Gun = gun;
        scene->EndBatch();
        soldier->InitPerson();
        return soldier;
    }
    Mark* MakeMark(Vec3 at, TeamType team = TeamType::Union) {
        GameObject* go = scene->CreateGameObject("Mark");
        go->transform().SetLocalPosition(at);
        auto* mark = go->AddComponent<Mark>();
        mark->stats = go->AddComponent<HeroStats>();
        mark->stats->canPlayHit = false;
        mark->stats->MaxHealth = mark->stats->Health = 100000;
        mark->team = team;
        auto* body = go->AddComponent<engine::SphereCollider>();
        body->radius = 0.5f;
        persons->Add(mark, body);
        return mark;
    }
    static int InFlight(const Gun& gun) {
        int n = 0;
        for (const Bullet* b : gun.bullets)
            n += b->IsBusy() ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::Scene> scene;
    Persons* persons = nullptr;
    engine::Subscriptions subs;
    std::vector<ParticleType> effects;
};

// Records the game time of every shot (the magazine count dropping).
struct ShotLog {
    std::vector<double> times;
    int last = 0;
    void Sample(const Gun& gun) {
        if (gun.Bullets < last)
            times.push_back(engine::Clock::time);
        last = gun.Bullets;
    }
};

TEST_F(SoldierTest, BurstsOfFifteenShotsApartThenReloadAndFireAgain) {
    Soldier* soldier = MakeSoldier("Soldier", Vec3(0.f), TeamType::Enemy);
    MakeMark(Vec3(0.f, 0.f, 6.f));
    EXPECT_EQ(soldier->Gun->bullets.size(), static_cast<size_t>(Gun::kPreparedBullets));
    EXPECT_EQ(InFlight(*soldier->Gun), 0);
    Step();  // the detector sees the mark
    soldier->BeginAttack();
    const double start = engine::Clock::time;
    ShotLog log;
    log.last = soldier->Gun->Bullets;
    bool reloadSeen = false;
    std::optional<double> refilledAt;
    // 3 s of fire, 1.5 s of reload, then the next burst.
    while (engine::Clock::time < start + 5.2) {
        Step();
        log.Sample(*soldier->Gun);
        if (soldier->Gun->Bullets == 0 && log.times.size() == 15)
            reloadSeen = true;
        if (soldier->Gun->Bullets == 15 && reloadSeen && !refilledAt)
            refilledAt = engine::Clock::time;
    }
    // Every interval is a whole number of frames: 12 for a shot, none more.
    const double frame = 1.0 / 60.0;
    ASSERT_GE(log.times.size(), 16u);
    EXPECT_NEAR(log.times[0] - start, 0.2, frame / 2);
    for (size_t i = 1; i < 15; ++i)
        EXPECT_NEAR(log.times[i] - log.times[i - 1], 0.2, frame / 2) << "shot " << i;
    EXPECT_NEAR(log.times[14] - start, 3.0, frame / 2);  // the burst takes its 15 x 0.2 s
    // The reload counts 1.5 s of frames from the frame of the 15th shot, which is its first.
    ASSERT_TRUE(refilledAt);
    EXPECT_NEAR(*refilledAt - log.times[14], 1.5 - frame, frame / 2);
    EXPECT_NEAR(log.times[15] - *refilledAt, 0.2, frame / 2);
    // Every round hit the mark and went back to the pool: ten were always enough.
    EXPECT_EQ(soldier->Gun->bullets.size(), static_cast<size_t>(Gun::kPreparedBullets));
}

TEST_F(SoldierTest, WithoutTargetNoShotButAnEmptyMagazineStillReloads) {
    Soldier* soldier = MakeSoldier("Soldier", Vec3(0.f), TeamType::Enemy);
    MakeMark(Vec3(0.f, 0.f, 6.f), TeamType::Enemy);  // same team: not a target
    Step();
    soldier->BeginAttack();
    const engine::Quat facing = soldier->transform().rotation();
    Step(120);
    EXPECT_EQ(soldier->Gun->Bullets, 15);
    EXPECT_EQ(InFlight(*soldier->Gun), 0);
    EXPECT_FLOAT_EQ(glm::dot(facing, soldier->transform().rotation()), 1.f);

    soldier->Gun->Bullets = 0;
    Step(static_cast<int>(1.5f * 60) + 2);
    EXPECT_EQ(soldier->Gun->Bullets, 15);
}

// The soldier turns to wherever its nearest target stands this frame, also when another person
// becomes the nearest or the target ends.
TEST_F(SoldierTest, TurnsToTheTargetOfTheFrameAsTargetsMoveSwitchAndEnd) {
    Soldier* soldier = MakeSoldier("Soldier", Vec3(0.f, 0.5f, 0.f), TeamType::Enemy);
    Mark* far = MakeMark(Vec3(0.f, 0.f, 6.f));
    Mark* near = MakeMark(Vec3(5.f, 1.f, 0.f));
    Step();
    soldier->BeginAttack();
    SoldierAttackState* attack = soldier->AttackState();
    ASSERT_NE(attack, nullptr);
    const auto expectAimAt = [&](Vec3 at) {
        EXPECT_EQ(attack->targetPosition, Vec3(at.x, 0.5f, at.z));
    };
    Step(2);
    expectAimAt(near->transform().position());
    near->transform().SetLocalPosition(Vec3(5.f, 1.f, 3.f));
    Step();
    expectAimAt(near->transform().position());
    far->transform().SetLocalPosition(Vec3(-2.f, 0.f, 1.f));
    Step();
    expectAimAt(far->transform().position());
    // The target's person ends (its object stays where it was): back to the other one.
    engine::Object::Destroy(far);
    Step(2);
    expectAimAt(near->transform().position());
}

TEST_F(SoldierTest, BulletHitsEitherTeamAndTheShooterNever) {
    // Rear soldier shoots at a mark beyond a front soldier of its own team.
    Soldier* rear = MakeSoldier("Rear", Vec3(0.f), TeamType::Enemy, 20.f);
    Soldier* front = MakeSoldier("Front", Vec3(0.f, 0.f, 3.f), TeamType::Enemy, 0.1f);
    Mark* mark = MakeMark(Vec3(0.f, 0.f, 12.f));
    Step();
    rear->Gun->Shot(rear, mark);
    EXPECT_EQ(rear->Gun->Bullets, 14);
    Step(30);
    EXPECT_EQ(front->HeroStats()->Health, 95);  // full bullet damage, own team
    EXPECT_EQ(rear->HeroStats()->Health, 100);  // the muzzle starts inside nobody else
    EXPECT_EQ(mark->stats->Health, 100000);     // the front soldier took the round
    EXPECT_EQ(InFlight(*rear->Gun), 0);
    EXPECT_EQ(effects, std::vector<ParticleType>{ParticleType::HitRifle});
    // The bullet is back in the pool, under the gun.
    EXPECT_EQ(rear->Gun->bullets[0]->transform().parent(), &rear->Gun->transform());
}

TEST_F(SoldierTest, BulletThatTouchesNobodyFliesItsDistanceAndReturns) {
    Soldier* soldier = MakeSoldier("Soldier", Vec3(0.f), TeamType::Enemy, 0.1f);
    Mark* mark = MakeMark(Vec3(5.f, 0.f, 0.f));
    Bullet* bullet = soldier->Gun->bullets[0];
    // Aimed at the mark but fired from far away: the line misses it.
    bullet->Release(Vec3(0.f, 0.f, 50.f), soldier, mark);
    EXPECT_TRUE(bullet->IsBusy());
    EXPECT_EQ(bullet->transform().parent(), nullptr);
    Step(59);
    EXPECT_TRUE(bullet->IsBusy());
    Step(2);
    EXPECT_FALSE(bullet->IsBusy());
    EXPECT_EQ(mark->stats->Health, 100000);
    EXPECT_TRUE(effects.empty());
}

// A soldier destroyed while its rounds fly (its gun and pool with it): a round that hits counts
// for nobody, and a round that flies out its distance has no pool to go back to and ends.
TEST_F(SoldierTest, RoundsOfADestroyedSoldierHitForNobodyAndEnd) {
    Soldier* soldier = MakeSoldier("Soldier", Vec3(0.f), TeamType::Enemy, 0.1f);
    Mark* mark = MakeMark(Vec3(0.f, 0.f, 12.f));
    Mark* far = MakeMark(Vec3(0.f, 30.f, 0.f));  // straight up, nothing in the way
    Gun& gun = *soldier->Gun;
    Bullet* hitting = gun.bullets[0];
    Bullet* missing = gun.bullets[1];
    hitting->Release(Vec3(0.f, 0.f, 1.f), soldier, mark);
    missing->Release(Vec3(0.f, 0.f, 1.f), soldier, far);
    const engine::Ref<Bullet> hit(hitting), miss(missing);
    std::vector<HeroStats*> damagers;
    subs.Add(mark->stats->OnDamagedAction, [&](HeroStats* d) { damagers.push_back(d); });
    scene->Destroy(&soldier->gameObject());
    Step(70);
    EXPECT_EQ(mark->stats->Health, 100000 - 5);
    EXPECT_EQ(damagers, std::vector<HeroStats*>{nullptr});
    EXPECT_TRUE(hit.Ended());
    EXPECT_TRUE(miss.Ended());
}

TEST_F(SoldierTest, EleventhBulletIsMadeWhenAllAreInFlight) {
    Soldier* soldier = MakeSoldier("Soldier", Vec3(0.f), TeamType::Enemy, 0.1f);
    Mark* mark = MakeMark(Vec3(0.f, 30.f, 0.f));  // straight up, nothing in the way
    Gun& gun = *soldier->Gun;
    for (int i = 0; i < Gun::kPreparedBullets; ++i)
        gun.Shot(soldier, mark);
    EXPECT_EQ(gun.bullets.size(), 10u);
    gun.Shot(soldier, mark);
    EXPECT_EQ(gun.bullets.size(), 11u);
    EXPECT_EQ(InFlight(gun), 11);
    Step(70);
    EXPECT_EQ(InFlight(gun), 0);
    // Reused from the front, no growth.
    gun.Shot(soldier, mark);
    EXPECT_EQ(gun.bullets.size(), 11u);
    EXPECT_TRUE(gun.bullets[0]->IsBusy());
}

TEST_F(SoldierTest, DeathOfAnEnemySoldierDropsTheGunAndEndsInTheDeadLook) {
    Soldier* soldier = MakeSoldier("Soldier", Vec3(0.f), TeamType::Enemy);
    auto* looks = scene->CreateGameObject("Looks")->AddComponent<MaterialsStorage>();
    looks->SoldiersMaterials.soldierMaterialPresets = {
        {SoldierType::Riflier,
         "Body",
         {{MaterialType::Red, "Gear"}, {MaterialType::Dead, "Dead"}}}};
    soldier->materialsStorageSO = looks;
    soldier->skinnedMeshRenderer = soldier->gameObject().AddComponent<engine::MeshRenderer>();
    auto* gear = scene->CreateGameObject("Vest")->AddComponent<engine::MeshRenderer>();
    soldier->meshes.push_back(gear);
    soldier->SetMaterial(MaterialType::Red);
    EXPECT_EQ(soldier->skinnedMeshRenderer->material, "Body");
    EXPECT_EQ(gear->material, "Gear");
    Mark* killer = MakeMark(Vec3(0.f, 0.f, 6.f));
    soldier->BeginAttack();
    soldier->HeroStats()->Damage(killer->stats, 1000);
    EXPECT_EQ(soldier->StateMachine()->CurrentState,
              static_cast<StateMachineAI::State*>(soldier->DeathState()));
    EXPECT_EQ(gear->material, "Dead");
    EXPECT_EQ(soldier->skinnedMeshRenderer->material, "Dead");
    EXPECT_EQ(soldier->Gun->transform().parent(), nullptr);  // no level: left at the top
    EXPECT_FALSE(soldier->mainCollider->enabled());
    // The level ends: back in the base state, the look stays.
    Level::LevelFinish.Invoke();
    EXPECT_EQ(soldier->StateMachine()->CurrentState,
              static_cast<StateMachineAI::State*>(soldier->BaseState()));
    EXPECT_EQ(gear->material, "Dead");
}

// A held gun's collider stays out of the physics (it would overlap every sensor around its
// holder and nothing reacts to it); once dropped it is a falling solid again.
TEST_F(SoldierTest, AHeldGunsColliderIsOffUntilTheGunIsDropped) {
    scene->BeginBatch();
    GameObject* go = scene->CreateGameObject("LooseRifle");
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* box = go->AddComponent<engine::BoxCollider>(Vec3(0.1f, 0.1f, 0.8f));
    auto* gun = go->AddComponent<Gun>();
    gun->bulletPrefab = "TestBullet";
    gun->mainRigidbody = body;
    scene->EndBatch();
    Step(2);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(box->InWorld());
    gun->Drop();
    Step();
    EXPECT_TRUE(box->InWorld());
    EXPECT_FALSE(body->isKinematic);
}

}  // namespace
