/*
 * Offers a trip to a battle level: accepting loads the level and sends the hero there, while
 * closing or cancelling asks for the game panel. Creation registers the panel with UIController
 * and wires the buttons. The handlers request panels by type and leave showing and hiding to Show
 * and Hide, which share one fade in tweenShow.
 */
#include "game/ui/BattleTriggerPopUp.h"

#include "game/ui/PanelFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/BattleZone.h"
#include "game/frame/Installer.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/SoundsStorage.h"
#include "game/presentation/VibrationController.h"

void BattleTriggerPopUp::Construct(BattleZone* zone, PlayerController* player) {
    battleZone = zone;
    playerController = player;
}

void BattleTriggerPopUp::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &BattleTriggerPopUp::Construct);
}

void BattleTriggerPopUp::OnCreate() {
    Init();
}

void BattleTriggerPopUp::OnDestroy() {
    // Hide's fade callback captures this, so the fade must stop before the panel goes.
    tweenShow.Kill();
    UIController::Unregister(this);
}

void BattleTriggerPopUp::Init() {
    UIController::Register(this);
    PrepareButtons();
}

void BattleTriggerPopUp::PrepareButtons() {
    for (engine::Button* button : {buttonClose, buttonCancel}) {
        if (!button)
            continue;
        // Clearing first leaves one handler per button if Init runs again; it also drops listeners
        // added elsewhere.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClose(); });
    }
    if (buttonAccept) {
        buttonAccept->onClick.RemoveAllListeners();
        buttonAccept->onClick.AddListener([this] { OnAccept(); });
    }
}

void BattleTriggerPopUp::OnClose() {
    UIController::RequestShowAlone(::UIPanelType::Game);
    VibrationController::Vibrate(15);
    SoundsStorage::SomeSoundPlay(SoundType::ButtonClick);
}

void BattleTriggerPopUp::OnAccept() {
    // Filled on the first accept when injection has not supplied it, then kept.
    if (!battleZone)
        battleZone = Installer::Get<BattleZone>();
    if (!playerController)
        playerController = Installer::Get<PlayerController>();
    // Without a level to go to the hero stays in the hub (the pop-up just closes).
    if (!battleZone || !battleZone->LoadLevel()) {
        OnClose();
        return;
    }
    // Reached once LoadLevel has succeeded; the covering panel is requested before the hero is
    // sent.
    UIController::RequestShowAlone(::UIPanelType::ChangeLocation);
    battleZone->SendHeroToLevel(playerController);
    VibrationController::Vibrate(15);
    SoundsStorage::SomeSoundPlay(SoundType::ButtonClick);
}

void BattleTriggerPopUp::Show() {
    if (container)
        container->gameObject().SetActive(true);
    ShowPanel(true, nullptr);
}

void BattleTriggerPopUp::Hide() {
    // The container is switched off from the callback, since doing it here would cut the fade-out
    // from view.
    ShowPanel(false, [this] {
        if (container)
            container->gameObject().SetActive(false);
    });
}

void BattleTriggerPopUp::ShowPanel(bool show, std::function<void()> callback) {
    FadePanel(tweenShow, canvasGroup, show, std::move(callback));
}
