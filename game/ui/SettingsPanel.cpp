/*
 * Runs the settings panel: button presses change a setting, Keep applies and stores it, and
 * Refresh rewrites the labels from the stored values. Show starts a delayed stop of the game
 * clock, and Hide cancels that delay or undoes the stop. The clock's scale is global, so each stop
 * has to be paired with a release, which `pausing` and `scaleBefore` keep track of.
 */
#include "game/ui/SettingsPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/frame/UIController.h"
#include "game/presentation/GameSettingController.h"
#include "game/presentation/SoundsStorage.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/progress/WindowSettings.h"

void SettingsPanel::OnCreate() {
    Init();
    if (playerStorageSO && playerStorageSO->settingsStore)
        WindowSettings::Load(*playerStorageSO->settingsStore);
}

void SettingsPanel::OnDestroy() {
    tweenShow.Kill();
    // The time scale outlives the panel, so a panel destroyed while open must release it or the
    // world would stay still.
    Pause(false);
    UIController::Unregister(this);
}

void SettingsPanel::Init() {
    UIController::Register(this);
    PrepareButtons();
}

void SettingsPanel::Open() {
    UIController::RequestShowAlone(UIPanelType::Settings);
}

void SettingsPanel::PrepareButtons() {
    const auto wire = [](engine::Button* button, auto action) {
        if (!button)
            return;
        // Clearing first lets Init run again without doubling the listeners; a switch wired twice
        // would flip and flip back on one press.
        button->onClick.RemoveAllListeners();
        // The action is copied into the listener because the local one is gone by the time of a
        // press. It runs before the buzz and the click, so a toggled switch has already been
        // applied when they are asked for.
        button->onClick.AddListener([action] {
            action();
            VibrationController::Vibrate(15);
            SoundsStorage::SomeSoundPlay(SoundType::ButtonClick);
        });
    };
    wire(buttonOpen, [] { Open(); });
    wire(buttonClose, [] { UIController::RequestShowAlone(UIPanelType::Game); });
    wire(buttonMusic, [this] { ToggleMusic(); });
    wire(buttonSound, [this] { ToggleSound(); });
    wire(buttonVibration, [this] { ToggleVibration(); });
    wire(buttonFullscreen, [this] { ToggleFullscreen(); });
    wire(buttonVolumeDown, [this] { ChangeVolume(-WindowSettings::VolumeStep); });
    wire(buttonVolumeUp, [this] { ChangeVolume(WindowSettings::VolumeStep); });
    wire(buttonQuit, [this] { Quit(); });
}

void SettingsPanel::Show() {
    if (container)
        container->gameObject().SetActive(true);
    // The panel that was shown fades out on game time: the world stops once it has gone.
    StopRoutine(pauseSoon);
    // Stopping the earlier routine first leaves at most one pending pause when Show is called
    // twice.
    pauseSoon = StartRoutine(PauseSoon());
    Refresh();
    tweenShow.Kill();
    if (canvasGroup) {
        canvasGroup->alpha = 0.f;
        tweenShow = engine::Tweens::Fade(*canvasGroup, 1.f, 0.2f)
                        .SetEase(engine::Ease::Flash)
                        .SetUpdate(true);
    }
}

engine::Routine SettingsPanel::PauseSoon() {
    // The wait is in real time, so its length doesn't depend on the scale the game runs at.
    co_await engine::WaitRealtime(PauseDelay);
    Pause(true);
}

void SettingsPanel::Hide() {
    // Must come before the release: a panel closed within PauseDelay would otherwise stop the
    // world after it had gone.
    StopRoutine(pauseSoon);
    Pause(false);
    tweenShow.Kill();
    if (container)
        container->gameObject().SetActive(false);
}

void SettingsPanel::Pause(bool on) {
    // A repeated pause must not get past this point, or it would save the stopped scale of 0 as
    // the one to return to.
    if (on == pausing)
        return;
    pausing = on;
    if (on) {
        scaleBefore = engine::Clock::timeScale;
        engine::Clock::timeScale = 0.f;
    } else if (engine::Clock::timeScale == 0.f) {
        // Given back only if nobody changed it meanwhile.
        engine::Clock::timeScale = scaleBefore;
    }
}

void SettingsPanel::ToggleMusic() {
    if (PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr)
        GameSettingController::SetMusic(*playerStorageSO, !data->GameSetting.IsMusicOn);
    Keep();
}

void SettingsPanel::ToggleSound() {
    if (PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr)
        GameSettingController::SetSound(*playerStorageSO, !data->GameSetting.IsSoundOn);
    Keep();
}

void SettingsPanel::ToggleVibration() {
    if (PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr)
        GameSettingController::SetVibration(*playerStorageSO, !data->GameSetting.IsVibrationOn);
    Keep();
}

void SettingsPanel::ToggleFullscreen() {
    WindowSettings::Fullscreen = !WindowSettings::Fullscreen.Get();
    Keep();
}

void SettingsPanel::ChangeVolume(float by) {
    // Rounds to whole tenths so that float errors don't pile up over many presses: a sum of 0.32
    // becomes 0.3.
    WindowSettings::SetVolume(std::round((WindowSettings::MasterVolume + by) * 10.f) / 10.f);
    Keep();
}

void SettingsPanel::Quit() {
    // The values go into the store before the application is told to quit.
    Keep();
    engine::Application::Quit();
}

void SettingsPanel::Keep() {
    if (playerStorageSO) {
        playerStorageSO->ApplyPlayerSettings();
        if (playerStorageSO->settingsStore)
            WindowSettings::Store(*playerStorageSO->settingsStore);
    }
    // Runs without a player storage too, since the window's values don't come from the record.
    Refresh();
}

void SettingsPanel::Refresh() {
    const PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    const auto show = [this](engine::Text* text, bool on) {
        if (text)
            text->text = on ? onString : offString;
    };
    if (data) {
        show(musicText, data->GameSetting.IsMusicOn);
        show(soundText, data->GameSetting.IsSoundOn);
        show(vibrationText, data->GameSetting.IsVibrationOn);
    }
    show(fullscreenText, WindowSettings::Fullscreen);
    if (volumeText) {
        // Rounded, not cut off, so a product just under a whole percent still shows that percent.
        const int percent = static_cast<int>(std::lround(WindowSettings::MasterVolume * 100.f));
        volumeText->text = std::to_string(percent) + "%";
    }
}
