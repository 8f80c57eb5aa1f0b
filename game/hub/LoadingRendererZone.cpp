/*
 * Shows or hides a model together with the camera that renders it, and spins the model while it is
 * active. Game start and the Promo panel switch the pair on; any other panel announced by either
 * UI action switches it off. The subscriptions last from enable to disable.
 */
#include "game/hub/LoadingRendererZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "game/frame/GameManager.h"
#include "game/frame/UIController.h"

void LoadingRendererZone::OnEnable() {
    subscriptions.Add(GameManager::GameStartAction, [this] { SetShown(true); });
    subscriptions.Add(UIController::ShowUIPanelAloneAction,
                      [this](UIPanelType type) { SetShown(type == UIPanelType::Promo); });
    subscriptions.Add(UIController::ShowUIPanelAlongAction,
                      [this](UIPanelType type) { SetShown(type == UIPanelType::Promo); });
}

void LoadingRendererZone::OnDisable() {
    subscriptions.Clear();
}

void LoadingRendererZone::SetShown(bool shown) {
    if (bodyContainer)
        bodyContainer->gameObject().SetActive(shown);
    if (rendererCamera)
        rendererCamera->gameObject().SetActive(shown);
}

void LoadingRendererZone::LateUpdate() {
    if (!bodyContainer || !bodyContainer->gameObject().activeInHierarchy())
        return;
    // Scaled by frame time: at the default 10 degrees per second, a 0.02 s frame turns the model
    // 0.2 degrees.
    float degrees = rotateSpeed * engine::Clock::deltaTime;
    bodyContainer->SetLocalRotation(bodyContainer->localRotation() *
                                    engine::QuatFromEuler(engine::Vec3(0.f, degrees, 0.f)));
}
