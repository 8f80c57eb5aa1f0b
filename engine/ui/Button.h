#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// The click event of a button: listeners run in the order they were added.
class ButtonClickedEvent {
public:
    void AddListener(std::function<void()> listener) { event.Subscribe(std::move(listener)); }
    void RemoveAllListeners() { event.Clear(); }
    int ListenerCount() const { return event.ListenerCount(); }
    void Invoke() const { event.Invoke(); }

private:
    Event<> event;
};

// A pressable element. Input (a tap, the bot) presses it through Click().
class Button : public Component {
public:
    // What the button does for its panel, so desktop input can reach it without a pointer:
    // Escape (a gamepad's B) presses the panel's Close button, Enter (A) its Primary one.
    enum class Role { None, Close, Primary };

    bool interactable = true;
    Role role = Role::None;
    ButtonClickedEvent onClick;
    // Heard when a press finds the button shown but switched off itself (its own interactable
    // flag clear), so that its owner can say why (a price that cannot be paid shakes).
    ButtonClickedEvent onRefused;

    // Interactable itself, and no canvas group above it (up to one that ignores its parents)
    // switches interaction off.
    bool IsInteractable() const;
    // Active, enabled, and no canvas group above switches interaction off: a press reaches the
    // button, which takes it or (its own flag off) refuses it.
    bool Reachable() const;
    // Presses the button: runs the click listeners when it is active, enabled and interactable.
    // Returns whether the press was taken. A press on an active, enabled button whose own flag
    // is off (and that no canvas group locks) runs the refusal listeners instead.
    bool Click();

private:
    // No canvas group above (up to one that ignores its parents) switches interaction off.
    bool GroupsAllow() const;
};

}  // namespace engine
