/*
 * Checks how the installer binds the scene's singletons, injects them into components and answers
 * requests for types it has not bound. Build assembles a full scene in one batch and, when the
 * batch is reported as built, binds first and injects second. Tests then call Installer::Get and
 * compare both the returned pointer and the exact log messages. Bindings are static, so the
 * statics are reset before and after a test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/platform/Joystick.h"
#include "game/combat/BattleZone.h"
#include "game/combat/LevelTracker.h"
#include "game/combat/OffScreenIndicator.h"
#include "game/combat/Persons.h"
#include "game/combat/PropsManager.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"
#include "game/hero/PlayerController.h"
#include "game/hub/Hub.h"
#include "game/presentation/CineCameraController.h"
#include "game/resources/ResourcesBodyPool.h"
#include "game/ui/InventoryList.h"
#include "game/ui/InventoryScreenAnimation.h"
#include "game/ui/LevelResultPanel.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

struct Stray : engine::Component {};  // in the scene, but not one of the bound singletons
// Not added to any scene here, so a request for it has to fail.
struct Absent : engine::Component {};

// Stands for a game component with dependencies. It passes its Construct method to the container,
// which supplies the GameManager argument; the counter would expose a second injection.
struct Client : engine::Component {
    GameManager* manager = nullptr;
    int constructs = 0;
    void Construct(GameManager* m) {
        manager = m;
        ++constructs;
    }
    void InjectFrom(engine::inject::Container& c) override { c.Call(this, &Client::Construct); }
};

class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Statics::ResetAll(); }
    void TearDown() override { engine::Statics::ResetAll(); }

    // A scene with the installer, the manager, a stray component and an injected client,
    // built the way the game builds its scene.
    Installer* Build(engine::Scene& scene) {
        // Lives until Build returns, so messages from the set-up stay out of the capture a test
        // opens afterwards.
        engine::LogCapture quiet;  // the bare singletons complain about missing content
        scene.BeginBatch();
        Installer* installer = scene.CreateGameObject("Installer")->AddComponent<Installer>();
        AddSingletons(scene);
        auto* stray = scene.CreateGameObject("Stray");
        stray->AddComponent<Stray>();
        stray->SetActive(false);  // found even when inactive
        client = scene.CreateGameObject("Client")->AddComponent<Client>();
        // Binding has to come before injection, because the client's Construct asks for the
        // GameManager.
        auto sub = scene.BatchBuilt.Subscribe([installer](const auto& created) {
            installer->InstallBindings();
            installer->Inject(created);
        });
        scene.EndBatch();
        // Later batches in the same scene must not bind and inject again through this handler.
        sub.Unsubscribe();
        return installer;
    }
    // One of each scene singleton the installer binds.
    static void AddSingletons(engine::Scene& scene) {
        // Binding stops at the first type it cannot find, so a singleton newly bound by the
        // installer has to be added here too.
        scene.CreateGameObject("Joystick")->AddComponent<engine::Joystick>();
        scene.CreateGameObject("Camera")->AddComponent<CineCameraController>();
        scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        scene.CreateGameObject("Player")->AddComponent<PlayerController>();
        scene.CreateGameObject("Hub")->AddComponent<Hub>();
        scene.CreateGameObject("Battle")->AddComponent<BattleZone>();
        scene.CreateGameObject("Persons")->AddComponent<Persons>();
        scene.CreateGameObject("Props")->AddComponent<PropsManager>();
        scene.CreateGameObject("Result")->AddComponent<LevelResultPanel>();
        scene.CreateGameObject("Tracker")->AddComponent<LevelTracker>();
        scene.CreateGameObject("Training")->AddComponent<TrainingZone>();
        scene.CreateGameObject("Bodies")->AddComponent<ResourcesBodyPool>();
        scene.CreateGameObject("Indicator")->AddComponent<OffScreenIndicator>();
        scene.CreateGameObject("Icons")->AddComponent<InventoryScreenAnimation>();
        scene.CreateGameObject("Counters")->AddComponent<InventoryList>();
    }
    // Set by Build and owned by the test's local scene, so it is valid only while that scene
    // lives.
    Client* client = nullptr;
};

TEST_F(InstallerTest, BoundSingletonIsReturnedSilentlyAndInjected) {
    engine::Scene scene;
    Build(scene);
    // Opened after Build, so the empty log at the end speaks for Get alone.
    LogCapture capture;
    GameManager* manager = Installer::Get<GameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(client->manager, manager);
    EXPECT_EQ(client->constructs, 1);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(InstallerTest, UnboundTypeInSceneIsBoundOnFirstRequestWithOneGreenWarning) {
    engine::Scene scene;
    Build(scene);
    LogCapture capture;
    Stray* first = Installer::Get<Stray>();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(capture.Entries()[0].message,
              "Bind not found=Stray\nTrying get result=<color=green>succeffully</color>");
    // The second request gives the same object and adds no warning, which shows that the first one
    // stored the binding.
    EXPECT_EQ(Installer::Get<Stray>(), first);
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(InstallerTest, AbsentTypeLogsTwoWarningsAndReturnsNone) {
    engine::Scene scene;
    Build(scene);
    LogCapture capture;
    EXPECT_EQ(Installer::Get<Absent>(), nullptr);
    // A failed request logs twice: first that the binding is missing, then the result of searching
    // the scene.
    auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Bind not found=Absent");
    EXPECT_EQ(warnings[1],
              "Bind not found=Absent\nTrying get result=<color=red>Absent not find on "
              "scene.</color>");
}

TEST_F(InstallerTest, BeforeInstallBindingsGetLogsTwoWarnings) {
    LogCapture capture;
    // No scene or installer has been made, yet the request must return null and not crash.
    EXPECT_EQ(Installer::Get<GameManager>(), nullptr);
    auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Bind not found=GameManager");
    // Just the start and end are compared, which leaves the wording of the reason open.
    EXPECT_TRUE(
        warnings[1].starts_with("Bind not found=GameManager\nTrying get result=<color=red>"));
    EXPECT_TRUE(warnings[1].ends_with("</color>"));
}

TEST_F(InstallerTest, MissingSingletonStopsBindingWithError) {
    engine::Scene scene;
    scene.BeginBatch();
    Installer* installer = scene.CreateGameObject("Installer")->AddComponent<Installer>();
    scene.CreateGameObject("Joystick")->AddComponent<engine::Joystick>();
    scene.CreateGameObject("Camera")->AddComponent<CineCameraController>();
    scene.CreateGameObject("Player")->AddComponent<PlayerController>();  // after the missing one
    scene.EndBatch();
    LogCapture capture;
    // Called by hand, as this test does not subscribe to BatchBuilt the way Build does.
    installer->InstallBindings();
    // One error is expected although many other singletons are absent too, because binding ends at
    // the first gap.
    EXPECT_EQ(capture.Messages(LogLevel::Error),
              std::vector<std::string>{"GameManager not find on scene."});
    // The instance is set even when binding fails part of the way.
    EXPECT_EQ(Installer::Instance, installer);
    // Bound before the missing type; the ones after it were never reached.
    std::vector<engine::Component*> bound;
    for (const auto& ref : Installer::installs) bound.push_back(ref.Get());
    // The size is asserted first because the next two lines index the list. Joystick and camera
    // are bound before GameManager; the player exists in the scene but comes later and is left
    // out.
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_NE(dynamic_cast<engine::Joystick*>(bound[0]), nullptr);
    EXPECT_NE(dynamic_cast<CineCameraController*>(bound[1]), nullptr);
}

TEST_F(InstallerTest, DestroyedSingletonIsNotHandedOut) {
    engine::Scene scene;
    Build(scene);
    engine::Object::Destroy(&Installer::Get<GameManager>()->gameObject());
    // Gives the scene one frame to carry out the destruction before the request.
    scene.Step(1.f / 60);
    LogCapture capture;
    // The manager was bound earlier, so this checks that a stale binding yields null and not a
    // dead pointer.
    EXPECT_EQ(Installer::Get<GameManager>(), nullptr);
}

}  // namespace
