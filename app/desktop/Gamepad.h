#pragma once

#include "engine/math/Vec.h"

union SDL_Event;
struct _SDL_GameController;

// The first game controller plugged in: its left stick and its rumble motors.
class Gamepad {
public:
    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Opens one already connected at start.
    void OpenFirst();
    // Controller added / removed events.
    void Handle(const SDL_Event& event);
    // The face button this event pressed on this controller: 'A', 'B' or 0 (any other event).
    char FacePressed(const SDL_Event& event) const;
    bool Connected() const { return controller != nullptr; }
    // The left stick, y up, with a dead zone; zero when none is connected.
    engine::Vec2 LeftStick() const;
    // Rumbles both motors for a while (strength 0..1); 0 ms stops them. Does nothing without a
    // controller, or when it has no motors.
    void Rumble(int milliseconds, float strength = 0.6f);

private:
    void Close();
    _SDL_GameController* controller = nullptr;
    int instance = -1;
};
