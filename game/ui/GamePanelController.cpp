#include "game/ui/GamePanelController.h"

#include "engine/core/GameObject.h"
#include "game/frame/UIController.h"

void GamePanelController::Init() {
    UIController::Register(this);
}

void GamePanelController::OnDestroy() {
    UIController::Unregister(this);
}

void GamePanelController::Show() {
    if (panelContainer)
        panelContainer->gameObject().SetActive(true);
}

void GamePanelController::Hide() {
    if (panelContainer)
        panelContainer->gameObject().SetActive(false);
}
