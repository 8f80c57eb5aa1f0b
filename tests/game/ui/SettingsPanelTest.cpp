/*
 * Drives the settings panel by its buttons in a running session, then follows the switched values
 * through the live controllers, the player record and the store on disk. Two clocks matter: the
 * session's own time goes on while the panel is open, whereas the engine's scaled time stops. The
 * last test needs no session and feeds WindowSettings stored texts directly. The sound, vibration
 * and window settings are reached through static members, so tests set the values they depend on.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/storage/SettingsStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/UIController.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/WindowSettings.h"
#include "game/ui/HeroUpgradePanel.h"
#include "game/ui/SettingsPanel.h"
#include "tests/support/SessionFixture.h"

namespace {

// The settings panel of the real game on the real content, opened from the hub.
class SettingsPanelTest : public SessionFixture {
protected:
    void SetUp() override {
        Begin();
        session->Start();
        // Gives the start of the game time to reach the game panel, which is asserted below. A
        // fatal failure in SetUp keeps the test body from running, so the tests can use the panel
        // without checking it.
        RunUntil(8.0);
        panel = session->World().FindObjectOfType<SettingsPanel>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    }
    // Runs one frame after the click so that its effects are in place for the caller's next check.
    // A null button ends only this helper, and the calling test goes on with a failure recorded.
    void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->Click());
        session->Frame();
    }

    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, TheGearOpensItAndTheWorldWaitsUntilItCloses) {
    Press(panel->buttonOpen);
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Settings);
    // The world stops only after PauseDelay, so the run goes 0.05 s past it before the time scale
    // is read.
    RunUntil(session->Time() + panel->PauseDelay + 0.05);
    EXPECT_EQ(engine::Clock::timeScale, 0.f);
    const double before = engine::Clock::time;
    // Session time advances by a full second here while the engine's clock must not move.
    RunUntil(session->Time() + 1.0);
    EXPECT_NEAR(engine::Clock::time, before, 1e-6) << "scaled time stood still";
    EXPECT_EQ(panel->musicText->text, "On");

    Press(panel->buttonClose);
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    EXPECT_EQ(engine::Clock::timeScale, 1.f);
}

// Opened right after another panel was closed, the settings wait for its fade-out before they
// stop the world: nothing is left frozen half-faded beneath them.
TEST_F(SettingsPanelTest, APanelClosedJustBeforeFadesOutCompletely) {
    UIController::RequestShowAlone(UIPanelType::Store);
    RunUntil(session->Time() + 1.0);
    auto* store = session->World().FindObjectOfType<HeroUpgradePanel>(true);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->container->gameObject().activeSelf());
    UIController::RequestShowAlone(UIPanelType::Game);
    // A single frame isn't enough for the store to fade out, so the settings open while it is
    // still fading. If time stopped at once, the store's container would stay active and the last
    // check would fail.
    session->Frame();
    SettingsPanel::Open();
    RunUntil(session->Time() + 1.0);
    EXPECT_EQ(engine::Clock::timeScale, 0.f);
    EXPECT_FALSE(store->container->gameObject().activeSelf());
}

TEST_F(SettingsPanelTest, SwitchesActAtOnceAndReachTheRecordAndTheStore) {
    Press(panel->buttonOpen);
    Press(panel->buttonMusic);
    Press(panel->buttonSound);
    Press(panel->buttonVibration);
    EXPECT_FALSE(Record()->GameSetting.IsMusicOn);
    EXPECT_FALSE(Record()->GameSetting.IsSoundOn);
    EXPECT_FALSE(Record()->GameSetting.IsVibrationOn);
    EXPECT_FALSE(SoundManager::CanPlayMusic.Get());
    EXPECT_FALSE(SoundManager::CanPlaySounds.Get());
    EXPECT_FALSE(VibrationController::CanVibration.Get());
    EXPECT_EQ(panel->soundText->text, "Off");
    // Music goes back on while sound stays off, so the saved record holds two different values and
    // a mix-up of the switches would show.
    Press(panel->buttonMusic);
    EXPECT_TRUE(SoundManager::CanPlayMusic.Get());

    Press(panel->buttonVolumeDown);
    Press(panel->buttonVolumeDown);
    Press(panel->buttonFullscreen);
    EXPECT_EQ(panel->volumeText->text, "80%");
    EXPECT_EQ(panel->fullscreenText->text, "On");

    // Quit saves as closing the window does: the record's switches and the window's values.
    Press(panel->buttonQuit);
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_TRUE(session->ShouldQuit());
    // Finishing has to come before the store is opened below, because the checks read what the
    // session has saved.
    EXPECT_EQ(session->Finish(), 0);
    // A second store over the same directory reads the saved data back, independent of the
    // session's objects. The window's values have a key of their own, apart from the player
    // record.
    engine::SettingsStore store(dir.Path());
    ASSERT_TRUE(store.Load());
    const auto window = nlohmann::json::parse(store.Get(WindowSettings::Key));
    EXPECT_DOUBLE_EQ(window["volume"].get<double>(), 0.8);
    EXPECT_EQ(window["fullscreen"], true);
    const auto record = nlohmann::json::parse(store.Get("_playerSave_template"));
    const auto& switches = record["<GameSetting>k__BackingField"];
    EXPECT_EQ(switches["<IsSoundOn>k__BackingField"], false);
    EXPECT_EQ(switches["<IsMusicOn>k__BackingField"], true);

    // The next run starts with them.
    WindowSettings::MasterVolume = 1.f;
    // The volume was just set to 1, so the 0.8 expected next can come only from the store.
    WindowSettings::Load(store);
    EXPECT_FLOAT_EQ(WindowSettings::MasterVolume, 0.8f);
}

TEST(WindowSettingsTest, BadStoredValuesKeepTheDefaultsOrAreBroughtIntoRange) {
    testutil::ScratchDir dir;
    engine::SettingsStore store(dir.Path());
    // Each key is judged by itself: text for the volume or a number for fullscreen leaves the
    // default, and so does a missing key. A number outside 0 to 1 is clamped, so 7 gives 1 and -2
    // gives 0, while 0.35 passes unchanged.
    const struct {
        const char* stored;
        float volume;
        bool fullscreen;
    } cases[] = {
        {"not json", 1.f, false},
        {R"({"volume":"loud","fullscreen":1})", 1.f, false},
        {R"({"volume":7,"fullscreen":true})", 1.f, true},
        {R"({"volume":-2})", 0.f, false},
        {R"({"volume":0.35})", 0.35f, false},
    };
    for (const auto& c : cases) {
        // Both values are static and outlive a pass. Without the reset, the true of the third case
        // would carry over into the fourth, which has no fullscreen key and expects false.
        WindowSettings::MasterVolume = 1.f;
        WindowSettings::Fullscreen = false;
        store.Set(WindowSettings::Key, c.stored);
        WindowSettings::Load(store);
        EXPECT_FLOAT_EQ(WindowSettings::MasterVolume, c.volume) << c.stored;
        EXPECT_EQ(WindowSettings::Fullscreen.Get(), c.fullscreen) << c.stored;
    }
}

}  // namespace
