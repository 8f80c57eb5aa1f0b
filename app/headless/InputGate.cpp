/*
 * Turns player input into effects on the scene, and writes a line to the recording for inputs that
 * count. Direct callers use methods such as Stick, Press and Key, while Apply sends timeline
 * events through most of the same methods, so a replayed input takes the path of a live one. The
 * recorded lines carry the time last given to SetTime, and scene lookups use the world last given
 * to SetWorld, so both must be set before inputs arrive. Pause and focus are kept apart and merged
 * in ApplyPause, which tells the scene about changes of the merged state.
 */
#include "app/headless/InputGate.h"

#include <cmath>
#include <cstdio>

#include "app/headless/InputTimeline.h"
#include "app/headless/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Joystick.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/frame/IInterfacePanel.h"
#include "game/frame/UIController.h"
#include "game/progress/WindowSettings.h"
#include "game/ui/SettingsPanel.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}


}  // namespace

// Searched again on every call, so no pointer outlives a change of scene. Null without a scene or
// a joystick, which Stick and Release accept.
engine::Joystick* InputGate::SceneJoystick() const {
    return world ? world->FindObjectOfType<engine::Joystick>() : nullptr;
}

void InputGate::Stick(engine::Joystick* joystick, engine::Vec2 value) {
    if (!joystick)
        return;
    // Must come before the range check: NaN compares false there and would reach the joystick, and
    // an infinite value divided by its length gives NaN.
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        value = engine::Vec2(0.f);
    // Within the ring, in the range a timeline takes (the joystick would bring it there too).
    if (std::abs(value.x) > 1.f || std::abs(value.y) > 1.f)
        value /= glm::length(value);
    value += engine::Vec2(0.f);  // no negative zeros: they would read back as positive ones
    // The state is read before SetInput so that a change can be seen afterwards. A first press
    // counts even with a zero deflection, since wasPressed is false then.
    const bool wasPressed = joystick->IsPressed();
    const engine::Vec2 was = joystick->Direction();
    joystick->SetInput(value);
    if (!wasPressed || joystick->Direction() != was)
        recorder.Stick(now, value);
}

void InputGate::Release(engine::Joystick* joystick) {
    if (!joystick)
        return;
    // Read before the release, which clears what is tested here.
    const bool held = joystick->IsPressed() || joystick->Direction() != engine::Vec2(0.f);
    joystick->Release();
    if (held)
        recorder.Write(now, "\"release\":true");
}

bool InputGate::Press(engine::Button& button) {
    // Asked before the click, because the listeners may hide or cover the button. The path is
    // built only while recording, as nothing else uses it.
    const bool reached = button.Reachable();
    const std::string path =
        reached && recorder.Active() ? engine::ScenePath::Of(button.gameObject()) : std::string();
    // Recorded before the listeners run: what they set off comes after the press.
    if (reached)
        recorder.Write(now, "\"press\":" + Quoted(path));
    return button.Click();
}

void InputGate::Key(engine::Key key) {
    // Written before the key takes effect, so whatever it sets off is recorded after it.
    recorder.Write(now, std::string("\"key\":\"") + engine::Keyboard::Name(key) + "\"");
    engine::Keyboard::Press(key);
    if (key == engine::Key::F11) {
        WindowSettings::Fullscreen = !WindowSettings::Fullscreen.Get();
        if (store)
            WindowSettings::Store(*store);
    } else if (key == engine::Key::Escape) {
        if (UIController::CurrencyPanelType.Get() == UIPanelType::Game) {
            SettingsPanel::Open();
            return;
        }
        if (!world)
            return;
        // The close button of the panel shown alone, or else its primary one.
        engine::Button* primary = nullptr;
        // A close button wins wherever it stands in the search order, so the loop goes on after
        // finding a primary one and keeps the first of those as the fallback.
        for (engine::Button* button : world->FindObjectsOfType<engine::Button>()) {
            if (button->role == engine::Button::Role::None || !button->IsInteractable() ||
                !UIController::OnPanelShownAlone(button->transform())) {
                continue;
            }
            if (button->role == engine::Button::Role::Close) {
                // Clicked directly and not through Press: the key is already recorded, and a
                // second line for the button would make a replay press twice.
                button->Click();
                return;
            }
            if (!primary)
                primary = button;
        }
        if (primary)
            primary->Click();
    }
}

// A repeated request is dropped here, so the recording holds changes only; Focus does the same.
void InputGate::Pause(bool on) {
    if (on == pausedAsked)
        return;
    pausedAsked = on;
    recorder.Write(now, on ? "\"pause\":true" : "\"pause\":false");
    ApplyPause();
}

void InputGate::Focus(bool on) {
    if (on == focused)
        return;
    focused = on;
    recorder.Write(now, on ? "\"focus\":true" : "\"focus\":false");
    ApplyPause();
}

// Acts on the merged state. With a pause asked for and then the focus lost, the second call
// changes nothing; the game resumes once the pause is lifted and the focus is back, in either
// order.
void InputGate::ApplyPause() {
    if (Paused() == paused)
        return;
    paused = Paused();
    // Set before the scene is told, so that its handlers already see the new state.
    engine::Application::isPaused = paused;
    trace.Write(paused ? "pause" : "resume");
    if (world)
        world->SendApplicationPause(paused);
}

void InputGate::Quit() {
    recorder.Write(now, "\"quit\":true");
}

// Each way a press can fail gets its own warning, checked from the button's existence to its
// state. A switched-off button is still pressed, so that the refusal plays out and is recorded as
// it would be live.
void InputGate::PressPath(const std::string& path, int line) {
    const std::string where = "input line " + std::to_string(line) + ": ";
    engine::GameObject* object = world ? engine::ScenePath::Find(*world, path) : nullptr;
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Warning(where + "no button at \"" + path + "\"; nothing is pressed");
        return;
    }
    if (!button->isActiveAndEnabled()) {
        engine::Log::Warning(where + "the button \"" + path + "\" is hidden; nothing is pressed");
        return;
    }
    if (!button->Reachable()) {
        engine::Log::Warning(where + "the button \"" + path +
                             "\" does not take presses now; nothing is pressed");
        return;
    }
    if (!button->IsInteractable()) {
        // As a tap on it in the window: the button refuses the press (a price shakes).
        engine::Log::Warning(where + "the button \"" + path +
                             "\" is switched off and refuses "
                             "the press");
    }
    Press(*button);
}

// Names may repeat in a scene, so switched-off buttons are passed over in favour of a later one.
// The press goes through Press and is recorded by scene path, not by name.
void InputGate::PressNamed(const std::string& name, int line) {
    if (world) {
        for (engine::Button* button : world->FindObjectsOfType<engine::Button>()) {
            if (button->gameObject().name == name && button->IsInteractable()) {
                Press(*button);
                return;
            }
        }
    }
    engine::Log::Warning("input line " + std::to_string(line) + ": no shown button named \"" +
                         name + "\" takes a press now");
}

void InputGate::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Key:
            Key(e.key);
            break;
        case InputEvent::Kind::Pause:
            Pause(e.on);
            break;
        case InputEvent::Kind::Focus:
            Focus(e.on);
            break;
        case InputEvent::Kind::Stick:
            Stick(SceneJoystick(), e.stick);
            break;
        case InputEvent::Kind::Release:
            Release(SceneJoystick());
            break;
        case InputEvent::Kind::Press:
            PressPath(e.button, e.line);
            break;
        case InputEvent::Kind::Button:
            PressNamed(e.button, e.line);
            break;
        case InputEvent::Kind::Quit:
            // Asks the application to close and records nothing here; the line is written by
            // Quit().
            engine::Application::Quit();
            break;
    }
}
