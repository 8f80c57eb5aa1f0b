#pragma once

#include <string>

#include "app/headless/InputRecorder.h"
#include "engine/math/Vec.h"
#include "engine/platform/Keyboard.h"

struct InputEvent;
class Trace;
namespace engine {
class Button;
class Joystick;
class Scene;
class SettingsStore;
}  // namespace engine

// The one way in for what a player does: the window's mapping, the autoplay player and input
// timelines all hand their inputs here. Each input is applied at once, between two steps of the
// game, and, while recording, written with the game time of the step that follows, so that a
// replay applies it at the same step.
class InputGate {
public:
    explicit InputGate(Trace& trace) : trace(trace) {}

    void SetWorld(engine::Scene* scene) { world = scene; }
    // Where the fullscreen choice of F11 is kept.
    void SetStore(engine::SettingsStore* settings) { store = settings; }
    // Game time of the step to come.
    void SetTime(double t) { now = t; }
    InputRecorder& Recorder() { return recorder; }

    // Deflects the joystick. Only a call that changes it (a new value, or a pointer down) is
    // recorded: a steady stick is one line.
    void Stick(engine::Joystick* joystick, engine::Vec2 value);
    // Lets go of the joystick (recorded when it was held or deflected).
    void Release(engine::Joystick* joystick);
    // A press on a button (a click, a tap, a key standing for it). Recorded by the button's scene
    // path when the press reached it: taken, or refused by a button switched off itself.
    // Returns whether it was taken.
    bool Press(engine::Button& button);
    // A hardware key. Escape with the hub's game panel shown alone opens the settings; in a
    // timeline, with another panel shown, it presses that panel's close button (or, without
    // one, its primary button). F11 switches the window's fullscreen choice.
    void Key(engine::Key key);
    // Paused by the platform (minimised; a timeline's "pause"), and the window's focus. The game
    // is paused while either holds.
    void Pause(bool paused);
    void Focus(bool focused);
    bool Paused() const { return pausedAsked || !focused; }
    // The application is closed (recorded; the run ends).
    void Quit();

    // An input of a timeline; a press it cannot make is a warning naming the line.
    void Apply(const InputEvent& e);

private:
    void ApplyPause();
    // A press of a timeline: the button at a scene path.
    void PressPath(const std::string& path, int line);
    // A press of a timeline: the first shown button of that name that takes it.
    void PressNamed(const std::string& name, int line);
    engine::Joystick* SceneJoystick() const;

    Trace& trace;
    InputRecorder recorder;
    engine::Scene* world = nullptr;
    engine::SettingsStore* store = nullptr;
    double now = 0;
    bool pausedAsked = false;
    bool focused = true;
    bool paused = false;
};
