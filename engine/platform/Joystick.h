#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"

namespace engine {

// The on-screen joystick: two axes in -1..1, a direction, and pointer-down and pointer-up
// events. The app feeds it (mouse drag, touch, keys, a gamepad stick, or a timeline).
class Joystick : public Component {
public:
    float deadZone = 0.f;  // deflections shorter than this read as zero

    float Horizontal() const { return direction.x; }
    float Vertical() const { return direction.y; }
    Vec2 Direction() const { return direction; }
    bool IsPressed() const { return pressed; }

    Event<> OnPointerDown;
    Event<> OnPointerUp;

    // Deflects the stick; the first deflection while released is a pointer down.
    void SetInput(Vec2 value);
    // Lets go: the axes return to zero and a pointer up is raised.
    void Release();
    void PointerDown();

    void OnDisable() override;

private:
    Vec2 direction{0.f};
    bool pressed = false;
};

}  // namespace engine
