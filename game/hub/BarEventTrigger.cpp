/*
 * Turns a physics touch by the player into enter, per-frame and exit callbacks. The touch starts a
 * routine, and from then on leaving is decided by measured distance. PlayerInRadius links the two:
 * the distance check writes it, and the routine ends once it is false.
 */
#include "game/hub/BarEventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/frame/Installer.h"
#include "game/frame/Tags.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"

float BarEventTrigger::StatusBarRadius() const {
    return sphereTrigger ? sphereTrigger->radius * 2.f : 0.f;
}

void BarEventTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Player))
        return;
    // A new touch replaces the running routine, so two never report the same stay.
    if (presenceRoutine)
        StopRoutine(presenceRoutine);
    PlayerInRadius = true;
    presenceRoutine = StartRoutine(Presence());
}

void BarEventTrigger::UpdatePlayerInRadius() {
    if (!playerController)
        playerController = Installer::Get<PlayerController>();
    if (!playerController || !sphereTrigger) {
        PlayerInRadius = false;
        return;
    }
    engine::Vec3 hero =
        playerController->transform().position() + playerController->CollisionOffset();
    engine::Vec3 zone = transform().position() + sphereTrigger->center;
    float distance = glm::length(hero - zone);
    // With a sphere radius of 2 and a mover radius of 0.5, the hero stays inside until the centres
    // are 2.8 apart.
    PlayerInRadius =
        distance - ExitSeparation < sphereTrigger->radius + playerController->CollisionRadius();
}

engine::Routine BarEventTrigger::Presence() {
    OnEnter.Invoke();
    while (true) {
        // Under another panel the distance is not measured either, so PlayerInRadius keeps its
        // value.
        if (UIController::CurrencyPanelType == UIPanelType::Game) {
            OnUpdate.Invoke();
            UpdatePlayerInRadius();
        }
        co_await engine::NextFrame();
        if (!PlayerInRadius) {
            presenceRoutine = {};
            OnExit.Invoke();
            co_return;
        }
    }
}
