#pragma once

#include "app/desktop/Gamepad.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/ui/Button.h"

union SDL_Event;
class InputGate;
class UiRenderer;
namespace engine {
class Joystick;
class Scene;
}  // namespace engine

// Turns window events into the game's input, handed over through the game's input gate (which
// records them with --record): the on-screen joystick (mouse drag or touch on the lower part of
// the screen, WASD, the arrow keys and a gamepad's left stick), button presses on the
// interface, the developer keys, and the focus changes that pause the game.
// Escape (a gamepad's B) presses the close button of the panel shown alone; on a panel without
// one, Enter or keypad Enter (A) presses its primary button, and so does Escape, so that no
// panel keeps the player in.
class InputMapper {
public:
    struct Requests {
        bool quit = false;
        bool toggleFullscreen = false;
        bool toggleStats = false;
    };

    explicit InputMapper(InputGate* gate = nullptr);
    // Where the inputs go; none: nowhere (before the game runs).
    void SetGate(InputGate* to) { gate = to; }

    // The part of the screen below this fraction of its height starts the joystick.
    static constexpr float kJoystickArea = 0.3f;

    void Handle(const SDL_Event& event, const UiRenderer& ui, int width, int height,
                Requests& requests);
    // Drives the scene's joystick (or none) from the current sources; call before the frames
    // run.
    void Apply(engine::Joystick* joystick);
    // Whether the window has the focus, and whether it is minimised.
    bool Focused() const { return focused; }
    bool Minimised() const { return minimised; }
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

    // Where the pointer is (pixels, top left), whether it is in the window, and the button it
    // holds down (none when it holds none).
    engine::Vec2 Pointer() const { return pointer; }
    bool PointerInside() const { return pointerInside; }
    const engine::Button* HeldButton() const { return pressedButton.Get(); }

    // The topmost button drawn in the last frame that a key may press for the role: on the
    // panel shown alone, active, interactable, visible and not under another panel. None when
    // there is no such button.
    static engine::Button* PanelButton(const UiRenderer& ui, engine::Button::Role role);
    // Whether the panel shown alone drew a button of the role (pressable or not).
    static bool PanelHas(const UiRenderer& ui, engine::Button::Role role);

private:
    engine::Vec2 KeyDirection() const;
    // Escape / B, and Enter / A.
    void PressClose(const UiRenderer& ui);
    void PressPrimary(const UiRenderer& ui);
    void Press(engine::Button& button);

    InputGate* gate = nullptr;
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
    engine::Vec2 pointer{0.f};
    bool pointerInside = false;
};
