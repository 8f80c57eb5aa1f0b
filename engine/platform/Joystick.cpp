/*
 * Turns raw deflections into a clamped direction plus paired press and release events.
 */
#include "engine/platform/Joystick.h"

#include <cmath>

namespace engine {

void Joystick::SetInput(Vec2 value) {
    // A NaN would pass both length comparisons below and be stored as the direction.
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        value = Vec2(0.f);
    float length = glm::length(value);
    if (length > 1.f)
        value /= length;  // the handle stays inside its ring
    if (length < deadZone)
        value = Vec2(0.f);
    // A deflection inside the dead zone still counts as a press. Listeners run before the new
    // direction is stored.
    if (!pressed)
        PointerDown();
    direction = value;
}

void Joystick::PointerDown() {
    if (pressed)
        return;
    pressed = true;
    OnPointerDown.Invoke();
}

void Joystick::Release() {
    direction = Vec2(0.f);
    if (!pressed)
        return;
    pressed = false;
    OnPointerUp.Invoke();
}

// Drops the press silently: no pointer up is raised.
void Joystick::OnDisable() {
    direction = Vec2(0.f);
    pressed = false;
}

}  // namespace engine
