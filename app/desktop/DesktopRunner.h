#pragma once

#include <memory>
#include <string>

#include "app/headless/CommandLine.h"

// Runs the game in a window: an SDL2 window with an OpenGL 3.3 core context, the world and
// the interface drawn once per display frame, fixed 1/60 s steps that keep up with real time,
// input from the mouse, touch, keyboard and gamepad, screenshots and frame-time measurement.
class DesktopRunner {
public:
    explicit DesktopRunner(CommandLine options);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Opens the window. Returns false with a one-line reason when there is no display or no
    // OpenGL 3.3 (the caller runs headless instead); nothing is left open then.
    bool Open(std::string& reason);
    // Runs the game until the window is closed, --seconds or --frames is reached, or the game
    // quits. Returns the exit code: 0 done, 2 bad input or content, 1 a run-time failure.
    int Run();

    // Fixed steps one display frame may catch up at most; beyond that the game slows down.
    static constexpr int kMaxCatchUpSteps = 5;

private:
    struct Window;
    CommandLine options;
    std::unique_ptr<Window> window;
};
