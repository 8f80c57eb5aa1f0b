#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/frame/IInterfacePanel.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine
class PlayerStorage;

// The settings panel: the music, sound and vibration switches of the record, the window's
// master volume and fullscreen (kept in the settings store beside the record), and Quit. The
// world stands still while it is open: scaled time stops a moment after it opens (once the panel
// shown before has faded out), the panel itself fades on real time.
class SettingsPanel : public engine::Component, public IInterfacePanel {
public:
    UIPanelType uiPanelType = UIPanelType::Settings;
    PlayerStorage* playerStorageSO = nullptr;
    engine::Transform* container = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Button* buttonOpen = nullptr;  // the HUD's gear
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonMusic = nullptr;
    engine::Button* buttonSound = nullptr;
    engine::Button* buttonVibration = nullptr;
    engine::Button* buttonFullscreen = nullptr;
    engine::Button* buttonVolumeDown = nullptr;
    engine::Button* buttonVolumeUp = nullptr;
    engine::Button* buttonQuit = nullptr;
    engine::Text* musicText = nullptr;
    engine::Text* soundText = nullptr;
    engine::Text* vibrationText = nullptr;
    engine::Text* fullscreenText = nullptr;
    engine::Text* volumeText = nullptr;
    std::string onString = "On";
    std::string offString = "Off";
    // Real seconds after opening until the world stands still (the panel shown before fades
    // out meanwhile).
    float PauseDelay = 0.35f;

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    // Opens the panel over the hub (the gear button, Escape with no other panel shown).
    static void Open();
    // Whether the panel holds the world still now.
    bool Pausing() const { return pausing; }

    void ToggleMusic();
    void ToggleSound();
    void ToggleVibration();
    void ToggleFullscreen();
    void ChangeVolume(float by);
    void Quit();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void PrepareButtons();
    void Refresh();
    // Keeps what changed: the record's switches reach the services at once, the window's
    // values go into the store; both reach the disk with the next save.
    void Keep();
    void Pause(bool on);
    engine::Routine PauseSoon();

    engine::Tween tweenShow;
    engine::RoutineHandle pauseSoon;
    bool pausing = false;
    float scaleBefore = 1.f;
};
