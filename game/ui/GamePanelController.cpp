/*
 * Runs the panel of normal play by reacting to static game events and to the joystick. Level start
 * and each change of location bring the moving hint back, and the next joystick press fades it out
 * through a tween. The attacking hint works differently: the event only stores a wish, which
 * LateUpdate follows frame by frame. Subscriptions last while the component is enabled, whereas
 * registration with UIController lasts from Init to destruction.
 */
#include "game/ui/GamePanelController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/platform/Joystick.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/LevelStorage.h"
#include "game/frame/GameManager.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/progress/BattleZoneData.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/InventoryList.h"
#include "game/ui/LevelProgressionPanel.h"

void GamePanelController::Construct(engine::Joystick* joystickService,
                                    TutorialController* tutorial) {
    joystick = joystickService;
    tutorialController = tutorial;
    // Services can arrive after the panel was enabled (a panel built later in the run).
    if (isActiveAndEnabled())
        SubscribeJoystick();
}

void GamePanelController::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &GamePanelController::Construct);
}

void GamePanelController::Init() {
    UIController::Register(this);
}

void GamePanelController::OnDestroy() {
    joystickDown.Unsubscribe();
    UIController::Unregister(this);
}

void GamePanelController::OnEnable() {
    subscriptions.Add(BattleZoneData::OnAddLevel, [this] { OnAddLevel(); });
    subscriptions.Add(GameManager::LevelStartAction, [this] { PrepareToLevel(); });
    subscriptions.Add(PlayerController::ChangedPlayerPositionAction,
                      [this](WorldType world) { ChangedPlayerPosition(world); });
    subscriptions.Add(ShowAttackTutorialAction, [this](bool show) { ShowAttackTutorial(show); });
    SubscribeJoystick();
}

void GamePanelController::OnDisable() {
    subscriptions.Clear();
    joystickDown.Unsubscribe();
}

void GamePanelController::SubscribeJoystick() {
    // Construct and OnEnable both come here, in either order, so the old subscription is dropped
    // first; a press then calls the handler once.
    joystickDown.Unsubscribe();
    if (joystick)
        joystickDown = joystick->OnPointerDown.Subscribe([this] { HideMoveTutorial(); });
}

void GamePanelController::Show() {
    if (joystick)
        joystick->gameObject().SetActive(true);
    if (panelContainer)
        panelContainer->gameObject().SetActive(true);
    InventoryList::UpdatePlayerInventoryAction.Invoke();
}

void GamePanelController::Hide() {
    if (joystick)
        joystick->gameObject().SetActive(false);
    if (panelContainer)
        panelContainer->gameObject().SetActive(false);
}

void GamePanelController::PrepareToLevel() {
    if (levelProgressionPanel)
        levelProgressionPanel->Load();
    // Play starts in the hub: the moving hint shows as after a change of location, until the
    // first touch (a drag, a key or a gamepad's stick all press the joystick).
    moveHided = false;
    ShowMoveTutorial(true);
}

void GamePanelController::OnAddLevel() {
    // Asked only for its roll-over: a finished world moves the save on to the next one.
    if (levelStorageSO)
        levelStorageSO->GetCurrencyLevel();
    if (levelProgressionPanel)
        levelProgressionPanel->Load();
}

void GamePanelController::ChangedPlayerPosition(WorldType worldType) {
    moveHided = false;
    ShowMoveTutorial(true);
    if (levelProgressionPanel) {
        // The strip is asked to show for the hub and to hide for any other world.
        levelProgressionPanel->Show(worldType == WorldType::Hub);
        levelProgressionPanel->Load();
    }
}

void GamePanelController::HideMoveTutorial() {
    // Every joystick press arrives here; the flag lets just the first one after a reset start the
    // fade.
    if (moveHided)
        return;
    moveHided = true;
    ShowMoveTutorial(false);
}

void GamePanelController::ShowMoveTutorial(bool show) {
    // The completion callback captures this local pointer instead of the panel.
    engine::CanvasGroup* hint = moveTutorialContainer;
    if (!hint)
        return;
    // A finished fade-out leaves the object inactive, so it must be active again before fading in.
    if (show)
        hint->gameObject().SetActive(true);
    // Without this, a fade-out still running could finish later and deactivate a hint that has
    // just been shown again.
    engine::Tweens::Kill(hint);
    engine::Tweens::Fade(*hint, show ? 1.f : 0.f, MoveHintFade)
        .SetEase(engine::Ease::Flash)
        .OnComplete([hint, show] {
            if (!show)
                hint->gameObject().SetActive(false);
        });
}

void GamePanelController::ShowAttackTutorial(bool show) {
    // Repeated events with the same value cost nothing and restart no fade.
    showAttackTutorial = show;
}

void GamePanelController::LateUpdate() {
    if (!attackTutorialContainer)
        return;
    float target = showAttackTutorial ? 1.f : 0.f;
    // Each frame covers a fraction of the remaining gap: at 0.02 s the fraction is 0.2, so alpha
    // goes 0, 0.2, 0.36 towards 1. The clamp makes frames longer than 0.1 s land on the target
    // instead of overshooting it.
    float t = std::clamp(engine::Clock::deltaTime * AttackHintRate, 0.f, 1.f);
    float& alpha = attackTutorialContainer->alpha;
    alpha += (target - alpha) * t;
}
