#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

struct Stray : engine::Component {};  // in the scene, but not one of the bound singletons
struct Absent : engine::Component {};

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
        scene.BeginBatch();
        Installer* installer = scene.CreateGameObject("Installer")->AddComponent<Installer>();
        scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
        auto* stray = scene.CreateGameObject("Stray");
        stray->AddComponent<Stray>();
        stray->SetActive(false);  // found even when inactive
        client = scene.CreateGameObject("Client")->AddComponent<Client>();
        auto sub = scene.BatchBuilt.Subscribe([installer](const auto& created) {
            installer->InstallBindings();
            installer->Inject(created);
        });
        scene.EndBatch();
        sub.Unsubscribe();
        return installer;
    }
    Client* client = nullptr;
};

TEST_F(InstallerTest, BoundSingletonIsReturnedSilentlyAndInjected) {
    engine::Scene scene;
    Build(scene);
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
    EXPECT_EQ(Installer::Get<Stray>(), first);
    EXPECT_EQ(capture.Entries().size(), 1u);
}

TEST_F(InstallerTest, AbsentTypeLogsTwoWarningsAndReturnsNone) {
    engine::Scene scene;
    Build(scene);
    LogCapture capture;
    EXPECT_EQ(Installer::Get<Absent>(), nullptr);
    auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Bind not found=Absent");
    EXPECT_EQ(warnings[1],
              "Bind not found=Absent\nTrying get result=<color=red>Absent not find on "
              "scene.</color>");
}

TEST_F(InstallerTest, BeforeInstallBindingsGetLogsTwoWarnings) {
    LogCapture capture;
    EXPECT_EQ(Installer::Get<GameManager>(), nullptr);
    auto warnings = capture.Messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Bind not found=GameManager");
    EXPECT_TRUE(
        warnings[1].starts_with("Bind not found=GameManager\nTrying get result=<color=red>"));
    EXPECT_TRUE(warnings[1].ends_with("</color>"));
}

TEST_F(InstallerTest, MissingSingletonStopsBindingWithError) {
    engine::Scene scene;
    scene.BeginBatch();
    Installer* installer = scene.CreateGameObject("Installer")->AddComponent<Installer>();
    scene.EndBatch();
    LogCapture capture;
    installer->InstallBindings();
    EXPECT_EQ(capture.Messages(LogLevel::Error),
              std::vector<std::string>{"GameManager not find on scene."});
    EXPECT_EQ(Installer::Instance, installer);
}

TEST_F(InstallerTest, DestroyedSingletonIsNotHandedOut) {
    engine::Scene scene;
    Build(scene);
    engine::Object::Destroy(&Installer::Get<GameManager>()->gameObject());
    scene.Step(1.f / 60);
    LogCapture capture;
    EXPECT_EQ(Installer::Get<GameManager>(), nullptr);
}

}  // namespace
