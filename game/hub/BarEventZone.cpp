/*
 * Counts down the time the hero stands still in the zone and fires once per stop. The trigger's
 * callbacks drive it: entering and leaving restore the timer, and each update counts down,
 * restarts or waits. The used flag separates filling from waiting after a shot. The virtual
 * methods are drawing hooks for the variants; of those hooks, only DropFill does anything here.
 */
#include "game/hub/BarEventZone.h"

#include <algorithm>

#include "engine/platform/Joystick.h"
#include "engine/time/Clock.h"
#include "game/frame/Installer.h"
#include "game/hub/BarEventTrigger.h"
#include "game/presentation/VibrationController.h"

void BarEventZone::OnCreate() {
    used = false;
    DropFill(1.f);
    if (pulsation)
        PlayPulsation();
}

void BarEventZone::OnEnable() {
    if (eventTrigger) {
        subscriptions.Add(eventTrigger->OnEnter.AddListner([this] { EventTriggerEnter(); }));
        subscriptions.Add(eventTrigger->OnUpdate.AddListner([this] { EventTriggerUpdate(); }));
        subscriptions.Add(eventTrigger->OnExit.AddListner([this] { EventTriggerExit(); }));
    }
    if (pulsation)
        PlayPulsation();
}

void BarEventZone::OnDisable() {
    // Without this, re-enabling would add a second set of callbacks and the timer would run down
    // twice per frame.
    subscriptions.Clear();
}

void BarEventZone::OnDestroy() {}

void BarEventZone::DropFill(float scale) {
    (void)scale;
    interactebleCurrenctTimer = interactableTimer;
}

void BarEventZone::PlayPulsation() {}

void BarEventZone::ChangeFilling(float fillAmount) {
    (void)fillAmount;
}

void BarEventZone::RevertFilling(std::function<void()> onCompleted) {
    (void)onCompleted;
}

bool BarEventZone::JoystickIdle() {
    if (!joystick)
        joystick = Installer::Get<engine::Joystick>();
    return IsIdle(joystick);
}

bool BarEventZone::IsIdle(const engine::Joystick* joystick) {
    if (!joystick)
        return true;
    engine::Vec2 d = joystick->Direction();
    return d.x * d.x + d.y * d.y < IdleThreshold;
}

void BarEventZone::EventTriggerEnter() {
    if (BlockUsing)
        return;
    used = false;
    interactebleCurrenctTimer = interactableTimer;
    DropFill(interactScale);
}

void BarEventZone::EventTriggerExit() {
    used = false;
    DropFill(1.f);
    if (pulsation)
        PlayPulsation();
}

void BarEventZone::EventTriggerUpdate() {
    bool idle = JoystickIdle();
    if (used) {
        if (idle || BlockUsing)
            return;
        used = false;
        interactebleCurrenctTimer = interactableTimer;
        DropFill(interactScale);
        return;
    }
    if (BlockUsing)
        return;
    // Moving discards partial progress, so the full time has to be stood again.
    if (!idle) {
        interactebleCurrenctTimer = interactableTimer;
        DropFill(1.f);
        ChangeFilling(0.f);
        return;
    }
    interactebleCurrenctTimer -= engine::Clock::deltaTime;
    // With interactableTimer 0.5 and 0.2 left, the fill is 0.3 / 0.5 = 0.6. A timer of 0 skips the
    // division, and the zone fires on the first idle update.
    float fill =
        interactableTimer > 0.f
            ? std::clamp((interactableTimer - interactebleCurrenctTimer) / interactableTimer, 0.f,
                         1.f)
            : 0.f;
    inverseValue = fill;
    ChangeFilling(fill);
    if (interactebleCurrenctTimer <= 0.f) {
        // Set before the listeners run, so the zone is already in its waiting state if one of them
        // calls back into it.
        used = true;
        VibrationController::Vibrate(FireVibrationMs);
        OnInteractedAction.Invoke();
    }
}
