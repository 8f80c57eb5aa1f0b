#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Joystick;
}

class BarEventTrigger;

// The fill ring of a stand-still zone: it fills while the hero stands still inside the
// trigger and raises OnInteractedAction once when full. After firing it stays full until the
// hero moves; a new stop fills it again from empty. The variants differ only in how the fill
// is drawn (BarEventZoneCircle, BarEventZoneRectangle, BarEventZoneInteraction).
class BarEventZone : public engine::Component {
public:
    // Joystick deflections with a squared length below this count as standing still.
    static constexpr float IdleThreshold = 1e-10f;
    // Length of the vibration when the ring fires, in milliseconds.
    static constexpr int FireVibrationMs = 15;

    // Time the hero must stand still to fill the ring (editor).
    float interactableTimer = 0.5f;
    // Scale of the ring's container when the hero arrives (editor).
    float interactScale = 1.3f;
    // The ring pulses while nobody is in it (editor).
    bool pulsation = false;
    // Length of one pulse leg (editor).
    float pulsationDuration = 0.5f;
    // When set, the ring never fills and never fires (editor; read and write).
    bool BlockUsing = false;
    // The presence detector of this zone (editor).
    BarEventTrigger* eventTrigger = nullptr;

    // Raised when the ring is full.
    engine::Event<> OnInteractedAction;

    // Time still to stand.
    float interactebleCurrenctTimer = 0.f;
    // The ring has fired and waits for the hero to move.
    bool used = false;
    // The on-screen joystick; looked up in the service registry on first use.
    engine::Joystick* joystick = nullptr;
    // The current fill, 0..1.
    float inverseValue = 0.f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Resets the timer; the drawing variants tween the container to `scale` and the fill to
    // empty.
    virtual void DropFill(float scale);
    virtual void PlayPulsation();
    virtual void ChangeFilling(float fillAmount);
    virtual void RevertFilling(std::function<void()> onCompleted);
    // The fill step, run once per frame while the hero is inside.
    virtual void EventTriggerUpdate();

    void EventTriggerEnter();
    void EventTriggerExit();

    // The joystick reads as not deflected (also when there is none).
    bool JoystickIdle();
    // Whether a joystick reads as not deflected (none counts as idle).
    static bool IsIdle(const engine::Joystick* joystick);

private:
    engine::Subscriptions subscriptions;
};
