/*
 * Keeps the held state of keys, pointer and window, and passes the resulting input to the gate.
 * Handle takes one event at a time: it updates the flags and the drag, and sends button and
 * developer key presses at once. Apply then turns whatever is held into one joystick deflection,
 * so the events of a frame should be handled before it. Key and gamepad presses look for their
 * button among those the interface last drew, so they follow what is on screen. Without a gate the
 * state is still tracked, but no press or deflection goes out.
 */
#include "app/desktop/InputMapper.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "app/desktop/UiRenderer.h"
#include "app/headless/InputGate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Joystick.h"
#include "engine/platform/Keyboard.h"
#include "engine/ui/Button.h"
#include "game/frame/IInterfacePanel.h"
#include "game/frame/UIController.h"

namespace {

// The developer keys. A also steers left, so the developer A is Shift+A.
bool DeveloperKey(const SDL_KeyboardEvent& key, engine::Key& out) {
    // The result is written only when the answer is true. Shift is read from the event itself, so
    // an A released after Shift was let go is not a developer key here; Handle deals with that
    // case.
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_SPACE:
            out = engine::Key::Space;
            return true;
        case SDL_SCANCODE_Q:
            out = engine::Key::Q;
            return true;
        case SDL_SCANCODE_A:
            if ((key.keysym.mod & KMOD_SHIFT) == 0)
                return false;
            out = engine::Key::A;
            return true;
        default:
            return false;
    }
}

// A key presses only what the player plainly sees.
constexpr float kVisibleAlpha = 0.1f;


}  // namespace

// Walks the drawn buttons from the top down and returns the first that passes every test, so of
// two matching buttons the upper one wins.
engine::Button* InputMapper::PanelButton(const UiRenderer& ui, engine::Button::Role role) {
    for (size_t i = 0; i < ui.DrawnButtons(); ++i) {
        const UiRenderer::DrawnButton drawn = ui.DrawnButtonFromTop(i);
        engine::Button* button = drawn.button;
        if (!button || button->role != role || drawn.covered || drawn.alpha < kVisibleAlpha ||
            !button->isActiveAndEnabled() || !button->IsInteractable() ||
            !UIController::OnPanelShownAlone(button->transform())) {
            continue;
        }
        return button;
    }
    return nullptr;
}

// Looser than PanelButton on purpose of the callers' fallbacks: a covered, faded or
// non-interactable button still counts. A close button that cannot be pressed yet therefore still
// keeps Escape and Enter from pressing the primary one.
bool InputMapper::PanelHas(const UiRenderer& ui, engine::Button::Role role) {
    for (size_t i = 0; i < ui.DrawnButtons(); ++i) {
        const engine::Button* button = ui.DrawnButtonFromTop(i).button;
        if (button && button->role == role && button->isActiveAndEnabled() &&
            UIController::OnPanelShownAlone(button->transform())) {
            return true;
        }
    }
    return false;
}

void InputMapper::Press(engine::Button& button) {
    if (gate)
        gate->Press(button);
}

void InputMapper::PressClose(const UiRenderer& ui) {
    // A pressable close button comes first, even in the hub; the later cases apply only when there
    // is none.
    if (engine::Button* close = PanelButton(ui, engine::Button::Role::Close)) {
        Press(*close);
        return;
    }
    // In the hub with no other panel shown, Escape opens the settings.
    if (UIController::CurrencyPanelType.Get() == UIPanelType::Game) {
        // The return below holds without a gate too, so in the hub Escape does not go on to the
        // primary button.
        if (gate)
            gate->Key(engine::Key::Escape);
        return;
    }
    // A panel without a close button (the level result) is left through its primary one.
    if (!PanelHas(ui, engine::Button::Role::Close))
        PressPrimary(ui);
}

void InputMapper::PressPrimary(const UiRenderer& ui) {
    // Where a close button is, Enter does not stand in for a purchase.
    if (PanelHas(ui, engine::Button::Role::Close))
        return;
    if (engine::Button* primary = PanelButton(ui, engine::Button::Role::Primary))
        Press(*primary);
}

InputMapper::InputMapper(InputGate* gate) : gate(gate) {
    gamepad.OpenFirst();
}

// Opposite keys cancel out, and diagonals are scaled back to length 1: up and right give about
// (0.71, 0.71) rather than (1, 1). The zero vector is returned as it is, which avoids a division
// by zero.
engine::Vec2 InputMapper::KeyDirection() const {
    engine::Vec2 v(static_cast<float>(right) - static_cast<float>(left),
                   static_cast<float>(up) - static_cast<float>(down));
    float length = glm::length(v);
    return length > 0.f ? v / length : v;
}

// With a radius of 80, a pointer dragged 200 pixels to the right puts the handle 80 pixels right
// of the origin. Only the drawn position is limited; Apply works from the raw pointer.
engine::Vec2 InputMapper::PointerHandle() const {
    engine::Vec2 d = current - origin;
    float length = glm::length(d);
    return length > radius ? origin + d / length * radius : current;
}

void InputMapper::Handle(const SDL_Event& event, const UiRenderer& ui, int width, int height,
                         Requests& requests) {
    gamepad.Handle(event);
    switch (gamepad.FacePressed(event)) {
        case 'A':
            PressPrimary(ui);
            break;
        case 'B':
            PressClose(ui);
            break;
        default:
            break;
    }
    switch (event.type) {
        case SDL_QUIT:
            requests.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised = true;
                    break;
                // Either event ends the minimised state, since a window may come back maximised;
                // were one missed, WantsPause would stay true.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    requests.quit = true;
                    break;
                case SDL_WINDOWEVENT_ENTER:
                    pointerInside = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    pointerInside = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The direction flags can take repeated key-down events, as setting them again changes
            // nothing. The one-shot actions below test for repeats, or a held F11 would keep
            // toggling.
            bool pressed = event.type == SDL_KEYDOWN;
            const SDL_KeyboardEvent& key = event.key;
            switch (key.keysym.scancode) {
                case SDL_SCANCODE_W:
                case SDL_SCANCODE_UP:
                    up = pressed;
                    break;
                case SDL_SCANCODE_S:
                case SDL_SCANCODE_DOWN:
                    down = pressed;
                    break;
                case SDL_SCANCODE_A:
                    // Shift+A does not start steering, but every release of A clears the flag,
                    // with or without Shift, so the steering cannot stick.
                    if (!(pressed && (key.keysym.mod & KMOD_SHIFT)))
                        left = pressed;
                    break;
                case SDL_SCANCODE_LEFT:
                    left = pressed;
                    break;
                case SDL_SCANCODE_D:
                case SDL_SCANCODE_RIGHT:
                    right = pressed;
                    break;
                case SDL_SCANCODE_F11:
                    if (pressed && !key.repeat)
                        requests.toggleFullscreen = true;
                    break;
                case SDL_SCANCODE_F3:
                    if (pressed && !key.repeat)
                        requests.toggleStats = true;
                    break;
                case SDL_SCANCODE_ESCAPE:
                    if (pressed && !key.repeat)
                        PressClose(ui);
                    break;
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    if (pressed && !key.repeat)
                        PressPrimary(ui);
                    break;
                default:
                    break;
            }
            engine::Key devKey;
            if (DeveloperKey(key, devKey)) {
                if (pressed && !key.repeat && gate)
                    gate->Key(devKey);
                // The release goes straight to the keyboard state and needs no gate.
                if (!pressed)
                    engine::Keyboard::Release(devKey);
            } else if (!pressed && key.keysym.scancode == SDL_SCANCODE_A) {
                // Covers Shift let go before A: DeveloperKey rejects that release, and without
                // this the developer A would stay down. After a plain steering A it runs as well.
                engine::Keyboard::Release(engine::Key::A);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT)
                break;
            engine::Vec2 p(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            pointer = p;
            pointerInside = true;
            // A button under the pointer wins over the joystick, and is only remembered here; the
            // press is sent on release. Elsewhere a drag starts from 0.3 of the height downwards,
            // so from y = 300 in a window 1000 pixels high.
            if (engine::Button* button = ui.ButtonAt(p)) {
                pressedButton = button;
            } else if (p.y >= static_cast<float>(height) * kJoystickArea) {
                dragging = true;
                origin = current = p;
                // Fixed for the whole drag and always above zero, as Apply divides by it. Without
                // a usable drawn radius, a 1280 x 720 window gives about 79 pixels, and small
                // windows get at least 40.
                radius = drawnRadius > 8.f
                             ? drawnRadius
                             : std::max(40.f, static_cast<float>(std::min(width, height)) * 0.11f);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            pointer = engine::Vec2(static_cast<float>(event.motion.x),
                                   static_cast<float>(event.motion.y));
            pointerInside = true;
            if (dragging) {
                current = engine::Vec2(static_cast<float>(event.motion.x),
                                       static_cast<float>(event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT)
                break;
            engine::Vec2 p(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            pointer = p;
            // A click is a press and a release on the same button.
            if (engine::Button* pressed = pressedButton.Get();
                pressed && ui.ButtonAt(p) == pressed) {
                Press(*pressed);
            }
            // Cleared whether or not the release matched, so a later release cannot press a button
            // left over from an earlier click.
            pressedButton.Reset();
            dragging = false;
            break;
        }
        default:
            break;
    }
}

void InputMapper::Apply(engine::Joystick* joystick) {
    // A new joystick has had no deflection from here, so the flag is dropped and no release is
    // sent to it.
    if (joystick != driven.Get()) {
        driving = false;
        driven = joystick;
    }
    // The driving flag is kept while the joystick is disabled; if nothing is held once it is
    // enabled again, the release is sent then.
    if (!joystick || !joystick->enabled())
        return;
    engine::Vec2 value(0.f);
    bool active = false;
    // The sources rank drag, keys, gamepad, and the first active one is used alone. A drag counts
    // even at its origin, so a resting pointer still holds off the keys and the stick.
    if (dragging) {
        engine::Vec2 d = (current - origin) / radius;
        // With a radius of 80, a pointer 40 pixels right of and 40 above the origin gives (0.5,
        // 0.5). Beyond the ring the length exceeds 1; it is not limited here.
        value = engine::Vec2(d.x, -d.y);  // screen y grows downwards
        active = true;
    } else if (engine::Vec2 keys = KeyDirection(); keys != engine::Vec2(0.f)) {
        value = keys;
        active = true;
    } else if (engine::Vec2 stick = gamepad.LeftStick(); stick != engine::Vec2(0.f)) {
        value = stick;
        active = true;
    }
    if (!gate)
        return;
    if (active) {
        // The stick reports the pointer down with its first deflection.
        gate->Stick(joystick, value);
        driving = true;
    } else if (driving) {
        // Sent once, on the first call after the last source went idle; later idle calls send
        // nothing.
        gate->Release(joystick);
        driving = false;
    }
}
