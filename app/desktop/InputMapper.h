#pragma once

#include "app/desktop/Gamepad.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

union SDL_Event;
class UiRenderer;
namespace engine {
class Button;
class Joystick;
class Scene;
}  // namespace engine

// Turns window events into the game's input: the on-screen joystick (mouse drag or touch on
// the lower part of the screen, WASD, the arrow keys and a gamepad's left stick), button
// presses on the interface, the developer keys, and the focus changes that pause the game.
class InputMapper {
public:
    struct Requests {
        bool quit = false;
        bool toggleFullscreen = false;
        bool toggleStats = false;
    };

    InputMapper();

    // The part of the screen below this fraction of its height starts the joystick.
    static constexpr float kJoystickArea = 0.3f;

    void Handle(const SDL_Event& event, const UiRenderer& ui, int width, int height,
                Requests& requests);
    // Drives the scene's joystick (or none) from the current sources; call before the frames
    // run.
    void Apply(engine::Joystick* joystick);
    // The radius in pixels of the joystick as drawn; a drag started from now on spans it. 0
    // keeps a radius of about a ninth of the window's shorter side.
    void SetRingRadius(float pixels) { drawnRadius = pixels; }

    // Whether the window wants the game paused (focus lost or minimised).
    bool WantsPause() const { return !focused || minimised; }

    bool PointerDragging() const { return dragging; }
    engine::Vec2 PointerOrigin() const { return origin; }
    // The handle position, kept inside the ring.
    engine::Vec2 PointerHandle() const;
    float RingRadius() const { return radius; }

    Gamepad& Pad() { return gamepad; }

private:
    engine::Vec2 KeyDirection() const;

    Gamepad gamepad;
    engine::Ref<engine::Button> pressedButton;
    engine::Ref<engine::Joystick> driven;
    bool driving = false;
    bool dragging = false;
    engine::Vec2 origin{0.f}, current{0.f};
    float radius = 80.f;
    float drawnRadius = 0.f;
    bool up = false, down = false, left = false, right = false;
    bool focused = true, minimised = false;
};
