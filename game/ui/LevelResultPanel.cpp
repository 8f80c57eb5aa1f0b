/*
 * Drives the end-of-battle panel from its registration with UIController to the button that sends
 * the hero back. SetLevelResult is expected before Show, since Show picks its sound from the
 * stored result, which starts as a win. Show and Hide share one fade tween through ShowPanel, so a
 * new fade replaces the one still running.
 */
#include "game/ui/LevelResultPanel.h"

#include "game/ui/PanelFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/frame/Installer.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/SoundsStorage.h"
#include "game/presentation/VibrationController.h"
#include "game/ui/LevelResultContent.h"

void LevelResultPanel::Construct(PlayerController* player) {
    playerController = player;
}

void LevelResultPanel::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &LevelResultPanel::Construct);
}

void LevelResultPanel::OnCreate() {
    Init();
}

void LevelResultPanel::OnDestroy() {
    // The fade's callback from Hide captures this panel, so the tween must not outlive it.
    tweenShow.Kill();
    UIController::Unregister(this);
}

void LevelResultPanel::Init() {
    UIController::Register(this);
    PrepareButtons();
}

void LevelResultPanel::PrepareButtons() {
    if (!buttonGet)
        return;
    // Init is public and may run again; without the clearing, one click would call OnGet once per
    // registration.
    buttonGet->onClick.RemoveAllListeners();
    buttonGet->onClick.AddListener([this] { OnGet(); });
}

void LevelResultPanel::OnGet() {
    VibrationController::Vibrate(15);
    SoundsStorage::SomeSoundPlay(SoundType::ButtonClick);
    // The installer is asked only when no player was injected; if it has none either, the click
    // gives just its vibration and sound.
    if (!playerController)
        playerController = Installer::Get<PlayerController>();
    if (playerController)
        playerController->ReturnToHun();
}

void LevelResultPanel::SetLevelResult(LevelResult result) {
    levelResult = result;
    if (resultTitleText) {
        bool lose = result == LevelResult::Lose;
        resultTitleText->text = lose ? "Lose!" : "Win!";
        resultTitleText->color = lose ? colorTextLose : colorTextWin;
    }
}

void LevelResultPanel::Show() {
    SoundsStorage::SomeSoundPlay(levelResult == LevelResult::Lose ? SoundType::LevelLost
                                                                  : SoundType::LevelWon);
    // The content is filled before the container is activated, so the fade-in does not begin with
    // the previous battle's rewards.
    if (resultContent)
        resultContent->Load();
    if (container)
        container->gameObject().SetActive(true);
    ShowPanel(true, nullptr);
}

void LevelResultPanel::Hide() {
    // Deactivation waits for the end of the fade, because an inactive container could not be seen
    // fading out.
    ShowPanel(false, [this] {
        if (container)
            container->gameObject().SetActive(false);
    });
}

void LevelResultPanel::ShowPanel(bool show, std::function<void()> callback) {
    FadePanel(tweenShow, canvasGroup, show, std::move(callback));
}
