/*
 * Drives one hero through its life: preparation for a level, teleports and timed moves, hits,
 * regeneration, death, return to the hub and collecting pick-ups. The fixture adds the services
 * and a bare damager to the scene that HeroTest builds, and records failed levels and shown panels
 * in vectors. A test subscribes its own recorders, brings the hero to a known state, usually with
 * PrepareAndLand, acts on the controller or its stats, and then steps simulated time to just
 * before and just after each expected moment. Outcomes are read both from the components and from
 * the recorded events, so the order and number of events count as well as the final state.
 */
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "HeroFixture.h"
#include "engine/platform/Analytics.h"
#include "game/combat/Level.h"
#include "game/combat/Persons.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"
#include "game/frame/UIController.h"
#include "game/resources/PickUpObject.h"
#include "game/ui/LevelResultPanel.h"

namespace hero_test {
namespace {

// Keeps the level numbers reported as failed, in order of arrival; the started and completed
// events are ignored.
struct RecordingAnalytics : engine::Analytics {
    std::vector<int> failed;
    void LevelStarted(int) override {}
    void LevelCompleted(int) override {}
    void LevelFailed(int level) override { failed.push_back(level); }
};

// A pick-up that only records how it was collected.
struct RecordingPickUp : PickUpObject {
    // Gets one entry per call, so a pick-up collected more than once shows repeats.
    std::vector<engine::Transform*> collectedBy;
    void PickUp(engine::Transform* point) override { collectedBy.push_back(point); }
};

class PlayerControllerLifeTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // The registry the hero reaches its services through.
        installer = scene->CreateGameObject("Installer")->AddComponent<Installer>();
        Installer::Instance = installer;
        panel = scene->CreateGameObject("LevelResultPanel")->AddComponent<LevelResultPanel>();
        persons = scene->CreateGameObject("Persons")->AddComponent<Persons>();
        enemy = scene->CreateGameObject("Enemy")->AddComponent<HeroStats>();
        // The fixture keeps its own shared pointer, so a test can read the failed list of the same
        // object that was installed.
        analytics = std::make_shared<RecordingAnalytics>();
        engine::Analytics::Install(analytics);
        // The handle lives in its own member rather than in subs, so a test that clears subs
        // midway goes on recording panels.
        panels = UIController::ShowUIPanelAloneAction.Subscribe(
            [this](UIPanelType t) { shownPanels.push_back(t); });
    }

    void TearDown() override {
        // Test bodies subscribe lambdas that capture their locals by reference, and those locals
        // are gone by now. Dropping the subscriptions first keeps events raised during the base
        // teardown from reaching them.
        subs.Clear();
        HeroTest::TearDown();
    }

    engine::Subscriptions subs;
    Installer* installer = nullptr;
    LevelResultPanel* panel = nullptr;
    Persons* persons = nullptr;
    // Passed to Damage as the source of a hit. The tests use only its identity, which the events
    // hand back, and its position, which sets the direction of the death push.
    HeroStats* enemy = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
    engine::Subscription panels;
    std::vector<UIPanelType> shownPanels;
};

TEST_F(PlayerControllerLifeTest, PrepareToLevelRestoresHealthSpeedAndCameras) {
    std::vector<std::string> cameraCalls;
    subs.Add(CineCameraController::ChangeCameraTargetAction,
             [&](CameraType type, engine::Transform* target, FollowType follow) {
                 cameraCalls.push_back("target " + std::to_string(static_cast<int>(type)) +
                                       (target == &hero->transform() ? " hero " : " other ") +
                                       std::to_string(static_cast<int>(follow)));
             });
    subs.Add(CineCameraController::ChangeCameraAction,
             [&](CameraType type, float blend, std::function<void()> callback) {
                 cameraCalls.push_back("switch " + std::to_string(static_cast<int>(type)) + " " +
                                       std::to_string(blend) + (callback ? " callback" : ""));
             });
    // Everything the event has to restore is first put into a wrong state, so that no expectation
    // below can hold merely because of a default.
    SetSpeedLevel(10);
    stats->MaxHealth = 150;
    stats->Health = 3;
    stats->IsDead = true;
    tools->ChangeTools(ToolType::Xbook);
    ragdollBody->isKinematic = false;
    animator->SetEnabled(false);

    GameManager::PrepareLevelAction.Invoke();

    // Health goes back to a fixed 100 and does not follow MaxHealth, which keeps its 150.
    EXPECT_EQ(stats->Health, 100);
    EXPECT_EQ(stats->MaxHealth, 150);
    EXPECT_FALSE(stats->IsDead);
    EXPECT_FLOAT_EQ(controller->baseSpeed, SpeedAt(10));
    EXPECT_FLOAT_EQ(controller->baseSpeed, 8.f);
    EXPECT_TRUE(controller->IsMove);
    EXPECT_TRUE(mover->enabled());
    EXPECT_EQ(tools->CurrencyToolType, ToolType::Hand);
    EXPECT_FALSE(tools->toolSets[0]->gameObject().activeSelf());
    EXPECT_TRUE(ragdollBody->isKinematic);
    EXPECT_TRUE(animator->enabled());
    // The whole list is compared, so order and count matter: both cameras get the hero as target
    // before the switch to camera 0. The missing " callback" suffix means that the switch passed
    // an empty function.
    EXPECT_EQ(cameraCalls, (std::vector<std::string>{"target 0 hero 0", "target 1 hero 0",
                                                     "switch 0 " + std::to_string(0.f)}));
    // The same event also arms the hero: registered with its collider, detector owned.
    EXPECT_EQ(persons->Get(mover), controller);
    EXPECT_EQ(detector->ParentPerson(), controller);
}

// With a duration of 0 the move is finished when ChangePlayerPostion returns; all expectations up
// to the first Step run without a frame passing.
TEST_F(PlayerControllerLifeTest, TeleportCompletesInTheSameFrame) {
    struct Case {
        const char* name;
        WorldType world;
        bool activeControl;
        CameraType camera;
    };
    // The world decides the camera: World_01 switches to the battle camera and Hub to the game
    // camera. Both values of activeControl end with the mover enabled, because the move is already
    // over when it is checked.
    const Case cases[] = {
        {"to a battle world", WorldType::World_01, false, CameraType::BattleCamera},
        {"to the hub", WorldType::Hub, true, CameraType::GameCamera},
    };
    GameObject* spot = scene->CreateGameObject("Spot");
    spot->transform().SetPosition(Vec3(12.f, 0.f, -7.f));
    spot->transform().SetEulerAngles(Vec3(0.f, 90.f, 0.f));
    PrepareAndLand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambdas of the previous round refer to vectors that went out of scope with it, so
        // they must be unsubscribed before the next event.
        subs.Clear();
        std::vector<WorldType> worlds;
        std::vector<std::tuple<CameraType, float>> switches;
        subs.Add(PlayerController::ChangedPlayerPositionAction,
                 [&](WorldType w) { worlds.push_back(w); });
        subs.Add(CineCameraController::ChangeCameraAction,
                 [&](CameraType t, float blend, std::function<void()>) {
                     switches.emplace_back(t, blend);
                 });
        // A non-zero marker: it can read 0 afterwards only if the teleport reset the animator's
        // parameters.
        animator->SetFloat("Idle_Variant", 0.7f);
        int callbacks = 0;
        controller->ChangePlayerPostion(&spot->transform(), 0.f, c.world, c.activeControl,
                                        [&] { ++callbacks; });
        EXPECT_EQ(callbacks, 1);
        EXPECT_TRUE(controller->IsMove);
        EXPECT_TRUE(mover->enabled());
        EXPECT_NEAR(glm::distance(HeroPosition(), Vec3(12.f, 0.f, -7.f)), 0.f, 1e-4f);
        // The spot's yaw of 90 degrees turns forward from +z to +x, so a dot product of 1 means
        // that the hero took over the rotation too.
        EXPECT_NEAR(glm::dot(hero->transform().forward(), Vec3(1.f, 0.f, 0.f)), 1.f, 1e-4f);
        EXPECT_EQ(controller->CurrencyWorld, c.world);
        EXPECT_EQ(worlds, std::vector<WorldType>{c.world});
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(std::get<0>(switches[0]), c.camera);
        EXPECT_FLOAT_EQ(std::get<1>(switches[0]), 0.1f);
        EXPECT_FLOAT_EQ(animator->GetFloat("Idle_Variant"), 0.f);  // the animator was rebound
        // Further frames must not run the callback a second time.
        Step(5);
        EXPECT_EQ(callbacks, 1);
        // Moves the hero off the spot, so the next case has a distance to cover again.
        hero->transform().SetPosition(Vec3(0.f));
    }
}

TEST_F(PlayerControllerLifeTest, TimedMoveHoldsControlUntilItArrives) {
    GameObject* first = scene->CreateGameObject("First");
    first->transform().SetPosition(Vec3(10.f, 0.f, 0.f));
    GameObject* second = scene->CreateGameObject("Second");
    second->transform().SetPosition(Vec3(0.f, 0.f, 10.f));
    PrepareAndLand();
    std::vector<WorldType> worlds;
    subs.Add(PlayerController::ChangedPlayerPositionAction,
             [&](WorldType w) { worlds.push_back(w); });
    std::vector<std::string> arrived;
    controller->ChangePlayerPostion(&first->transform(), 1.f, WorldType::World_02, true,
                                    [&] { arrived.push_back("first"); });
    // Raised at once, before the move ends.
    EXPECT_EQ(worlds, std::vector<WorldType>{WorldType::World_02});
    EXPECT_FALSE(controller->IsMove);
    // During a move IsMove is off in either case, while the mover follows activeControl: true
    // leaves it enabled here, and false disables it for the second move below.
    EXPECT_TRUE(mover->enabled());
    StepSeconds(0.5f);
    // The bounds are wide on purpose: halfway through the second the hero must be under way,
    // whatever the easing of the move.
    EXPECT_GT(HeroPosition().x, 1.f);
    EXPECT_LT(HeroPosition().x, 9.f);
    EXPECT_TRUE(arrived.empty());

    // A second move cuts the first short: its callback runs, but control stays off.
    controller->ChangePlayerPostion(&second->transform(), 1.f, WorldType::Hub, false,
                                    [&] { arrived.push_back("second"); });
    EXPECT_EQ(arrived, std::vector<std::string>{"first"});
    EXPECT_FALSE(controller->IsMove);
    EXPECT_FALSE(mover->enabled());
    // The second move has its own full second: at 0.9 s control is still held, at 1.1 s it is
    // back. The final list also shows that the first callback did not run again.
    StepSeconds(0.9f);
    EXPECT_FALSE(controller->IsMove);
    StepSeconds(0.2f);
    EXPECT_EQ(arrived, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(controller->IsMove);
    EXPECT_TRUE(mover->enabled());
    EXPECT_NEAR(glm::distance(HeroPosition(), Vec3(0.f, 0.f, 10.f)), 0.f, 0.05f);
}

// On a time line the hits fall at 0 s and 2 s, taking health from 100 to 70 and then 60. The wait
// counts from the second hit and ends at 4.5 s, so the checks at 4.4 s and 4.55 s enclose it.
// Health then returns to 100 in one go.
TEST_F(PlayerControllerLifeTest, RegeneratesFullHealthTwoAndAHalfSecondsAfterTheLastHit) {
    PrepareAndLand();
    stats->Damage(enemy, 30);
    EXPECT_EQ(stats->Health, 70);
    EXPECT_TRUE(controller->IsRegenerating());
    StepSeconds(2.f);
    stats->Damage(enemy, 10);
    EXPECT_EQ(stats->Health, 60);
    // 2.5 s after the first hit nothing happens: the second hit restarted the wait.
    StepSeconds(2.4f);
    EXPECT_EQ(stats->Health, 60);
    StepSeconds(0.15f);
    EXPECT_EQ(stats->Health, 100);
    EXPECT_FALSE(controller->IsRegenerating());
}

TEST_F(PlayerControllerLifeTest, HitShakesTheBodyAndLeavesItsScaleWhole) {
    PrepareAndLand();
    engine::Transform* body = controller->bodyContainer;
    stats->Damage(enemy, 5);
    Step();
    EXPECT_NE(body->localScale(), Vec3(1.f));
    stats->Damage(enemy, 5);  // a new hit cuts the running shake short
    Step(10);
    // The comparison is exact: a second shake that took the already distorted scale as its resting
    // value would end away from 1.
    EXPECT_EQ(body->localScale(), Vec3(1.f));
}

TEST_F(PlayerControllerLifeTest, DeathTurnsTheHeroIntoARagdollAndLosesTheLevel) {
    // A recognisable level number, expected again in the analytics report after the death.
    playerStorage.ConcretePlayerData()->BattleZone.Level = 7;
    PrepareAndLand();
    // The offset (3, 0, 4) has length 5, which gives the direction (0.6, 0, 0.8) used for the push
    // below.
    enemy->transform().SetPosition(HeroPosition() + Vec3(3.f, 0.f, 4.f));
    int finishes = 0;
    subs.Add(Level::LevelFinish, [&] { ++finishes; });
    std::vector<std::string> order;
    subs.Add(stats->OnDeathAction, [&](HeroStats* d) {
        order.push_back(d == enemy ? "death by enemy" : "death");
        // The hero reacts to its death before anyone hears of the hit.
        EXPECT_FALSE(controller->IsMove);
    });
    subs.Add(stats->OnDamagedAction,
             [&](HeroStats* d) { order.push_back(d == enemy ? "hit by enemy" : "hit"); });
    stats->Damage(enemy, 20);
    // The first hit leaves 80, so 90 is more than remains. Health ends at 0, not at -10, and the
    // death is announced before the hit that caused it.
    stats->Damage(enemy, 90);

    EXPECT_EQ(order, (std::vector<std::string>{"hit by enemy", "death by enemy", "hit by enemy"}));
    EXPECT_TRUE(stats->IsDead);
    EXPECT_FALSE(controller->CanDamage());
    EXPECT_FALSE(controller->IsMove);
    EXPECT_FALSE(mover->enabled());
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(ragdollBody->isKinematic);
    EXPECT_FALSE(controller->IsRegenerating());
    // Pushed towards the damager: impulse 80 on a unit mass.
    EXPECT_NEAR(ragdollBody->velocity.x, 80.f * 0.6f, 1e-3f);
    EXPECT_NEAR(ragdollBody->velocity.z, 80.f * 0.8f, 1e-3f);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(shownPanels, std::vector<UIPanelType>{UIPanelType::None});
    EXPECT_TRUE(analytics->failed.empty());

    stats->Damage(enemy, 10);  // the dead take no more hits
    EXPECT_EQ(order.size(), 3u);

    // The loss is reported 3 s after the death: nothing at 2.9 s, everything at 3.05 s. By then
    // the 2.5 s regeneration wait would also have run out, which gives the check for zero health
    // its meaning.
    StepSeconds(2.9f);
    EXPECT_TRUE(analytics->failed.empty());
    EXPECT_EQ(panel->Result(), LevelResult::Win);
    StepSeconds(0.15f);
    EXPECT_EQ(analytics->failed, std::vector<int>{7});
    EXPECT_EQ(panel->Result(), LevelResult::Lose);
    EXPECT_EQ(shownPanels, (std::vector<UIPanelType>{UIPanelType::None, UIPanelType::LevelResult}));
    EXPECT_EQ(stats->Health, 0);  // no regeneration after death
    EXPECT_FALSE(mover->enabled());
}

// Hero and damager share one position, so there is no direction to push in. Normalising the zero
// offset would give NaN, which fails the comparison with zero.
TEST_F(PlayerControllerLifeTest, DamagerOnTheHeroGivesNoPush) {
    PrepareAndLand();
    enemy->transform().SetPosition(HeroPosition());
    stats->Damage(enemy, 500);
    EXPECT_TRUE(stats->IsDead);
    EXPECT_EQ(ragdollBody->velocity, Vec3(0.f));
}

TEST_F(PlayerControllerLifeTest, ReturnToHubRevivesTheHeroAtTheSpawnPoint) {
    PrepareAndLand();
    const Vec3 bodyPlace = ragdollBody->transform().localPosition();
    // Takes the hero out of the hub first, so that finding CurrencyWorld at Hub later proves a
    // change. The callback may be null.
    controller->ChangePlayerPostion(&scene->Find("Floor")->transform(), 0.f, WorldType::World_01,
                                    false, nullptr);
    stats->Damage(enemy, 200);
    StepSeconds(1.f);
    ASSERT_NE(ragdollBody->transform().localPosition(), bodyPlace);  // the ragdoll moved
    // Removes the panel recorded at the death, leaving only what the return shows.
    shownPanels.clear();

    controller->ReturnToHun();
    EXPECT_EQ(shownPanels, std::vector<UIPanelType>{UIPanelType::ChangeLocation});
    // The location panel appears at once but the revival waits: the hero is still dead after 0.15
    // s and alive by 0.25 s.
    StepSeconds(0.15f);
    EXPECT_TRUE(stats->IsDead);
    StepSeconds(0.1f);
    EXPECT_FALSE(stats->IsDead);
    EXPECT_EQ(stats->Health, 100);
    EXPECT_EQ(controller->CurrencyWorld, WorldType::Hub);
    EXPECT_NEAR(glm::distance(HeroPosition(), hub->HeroSpawnPoint->position()), 0.f, 0.05f);
    EXPECT_TRUE(controller->IsMove);
    EXPECT_TRUE(mover->enabled());
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(ragdollBody->isKinematic);
    // Making the body kinematic would leave it where it fell; its local position must be restored
    // as well.
    EXPECT_EQ(ragdollBody->transform().localPosition(), bodyPlace);
    // Under control again.
    joystick->SetInput(Vec2(1.f, 0.f));
    const Vec3 start = HeroPosition();
    Step(10);
    EXPECT_GT(glm::distance(HeroPosition(), start), 0.5f);
}

TEST_F(PlayerControllerLifeTest, CollectsTouchedPickUpsOnly) {
    PrepareAndLand();
    auto place = [&](const char* name, const char* tag) {
        GameObject* go = scene->CreateGameObject(name);
        go->tag = tag;
        // One unit above the hero's position, the sphere of radius 0.5 spans heights from 0.5 to
        // 1.5.
        go->transform().SetPosition(HeroPosition() + Vec3(0.f, 1.f, 0.f));
        scene->BeginBatch();
        go->AddComponent<engine::SphereCollider>(0.5f, true);
        auto* pickUp = go->AddComponent<RecordingPickUp>();
        scene->EndBatch();
        return pickUp;
    };
    RecordingPickUp* money = place("Money", "PickUp");
    // Same place, collider and component as the money; the tag alone decides that it is not
    // collected.
    RecordingPickUp* stray = place("Stray", "Untagged");
    Step(3);
    ASSERT_FALSE(money->collectedBy.empty());
    // The recorder does not remove itself when collected, so several calls are allowed, but each
    // must pass the hero's transform.
    for (engine::Transform* t : money->collectedBy)
        EXPECT_EQ(t, &hero->transform());
    EXPECT_TRUE(stray->collectedBy.empty());
}

}  // namespace
}  // namespace hero_test
