/*
 * Keeps at most one SDL game controller open and turns its state into a stick vector, face button
 * letters and rumble. Handle follows plug and unplug events and compares instance ids, so events
 * of other controllers change nothing; the reading and rumble methods do nothing while none is
 * open.
 */
#include "app/desktop/Gamepad.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

namespace {
constexpr float kDeadZone = 0.2f;
}

Gamepad::~Gamepad() {
    Close();
}

void Gamepad::OpenFirst() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        controller = SDL_GameControllerOpen(i);
        if (controller) {
            instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        }
    }
}

void Gamepad::Close() {
    if (controller)
        SDL_GameControllerClose(controller);
    controller = nullptr;
    instance = -1;
}

void Gamepad::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && !controller) {
        OpenFirst();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && event.cdevice.which == instance) {
        // Closing clears the pointer first, because OpenFirst stops at once while a controller is
        // held; another pad still plugged in then takes over.
        Close();
        OpenFirst();
    }
}

char Gamepad::FacePressed(const SDL_Event& event) const {
    if (!controller || event.type != SDL_CONTROLLERBUTTONDOWN || event.cbutton.which != instance)
        return 0;
    switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            return 'A';
        case SDL_CONTROLLER_BUTTON_B:
            return 'B';
        default:
            return 0;
    }
}

engine::Vec2 Gamepad::LeftStick() const {
    if (!controller)
        return engine::Vec2(0.f);
    auto axis = [this](SDL_GameControllerAxis a) {
        return static_cast<float>(SDL_GameControllerGetAxis(controller, a)) / 32767.f;
    };
    // SDL's stick axis grows downwards, hence the minus for y up.
    engine::Vec2 v(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));
    float length = glm::length(v);
    if (length < kDeadZone)
        return engine::Vec2(0.f);
    // Rescale so that the edge of the dead zone reads as zero.
    float scaled = std::min(1.f, (length - kDeadZone) / (1.f - kDeadZone));
    // Dividing by length is safe from zero here, as shorter vectors returned above. A length of
    // 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same direction.
    return v / length * scaled;
}

void Gamepad::Rumble(int milliseconds, float strength) {
    if (!controller)
        return;
    if (milliseconds <= 0) {
        SDL_GameControllerRumble(controller, 0, 0, 0);  // stops it
        return;
    }
    auto level = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 65535.f);
    SDL_GameControllerRumble(controller, level, level, static_cast<Uint32>(milliseconds));
}
