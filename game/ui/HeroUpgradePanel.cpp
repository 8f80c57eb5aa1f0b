/*
 * Shows and hides the store panel with a fade and has its list loaded on each Show. Creation
 * registers the panel and wires the close button, which requests the game panel rather than
 * calling Hide itself.
 */
#include "game/ui/HeroUpgradePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/UIController.h"
#include "game/presentation/SoundsStorage.h"
#include "game/presentation/VibrationController.h"
#include "game/ui/UpgradeViewPanel.h"

void HeroUpgradePanel::OnCreate() {
    Init();
    PrepareButtons();
}

void HeroUpgradePanel::OnDestroy() {
    tweenShow.Kill();
    UIController::Unregister(this);
}

void HeroUpgradePanel::Init() {
    UIController::Register(this);
}

void HeroUpgradePanel::PrepareButtons() {
    if (!buttonClose)
        return;
    buttonClose->onClick.RemoveAllListeners();
    buttonClose->onClick.AddListener([] {
        UIController::RequestShowAlone(UIPanelType::Game);
        VibrationController::Vibrate(15);
        SoundsStorage::SomeSoundPlay(SoundType::ButtonClick);
    });
}

void HeroUpgradePanel::Show() {
    if (container)
        container->gameObject().SetActive(true);
    ShowPanel(true, nullptr);
    // Loaded on every opening, after the container has been activated.
    if (upgradeViewPanel)
        upgradeViewPanel->Load();
}

void HeroUpgradePanel::Hide() {
    ShowPanel(false, [this] {
        if (container)
            container->gameObject().SetActive(false);
    });
}

void HeroUpgradePanel::ShowPanel(bool show, std::function<void()> callback) {
    // A reopened panel must drop the fade-out in progress, whose callback would otherwise
    // deactivate the container.
    tweenShow.Kill();
    // With nothing to fade the callback runs at once, so Hide still deactivates the container.
    if (!canvasGroup) {
        if (callback)
            callback();
        return;
    }
    tweenShow = engine::Tweens::Fade(*canvasGroup, show ? 1.f : 0.f, 0.3f);
    if (callback)
        tweenShow.OnComplete(std::move(callback));
}
