#pragma once

#include <string>

namespace engine {

// What the game can ask of the application: its frame rate, screen sleep, version, and whether
// it has been asked to quit. Pause and quit notifications reach components through
// Scene::SendApplicationPause / SendApplicationQuit, sent by the app that runs the game.
class Application {
public:
    static constexpr int kNeverSleep = -1;

    static int targetFrameRate;  // -1: the platform default
    static int sleepTimeout;     // seconds, or kNeverSleep
    static bool isPaused;

    static const std::string& version();
    static void SetVersion(std::string version);

    // Asks the app to end the run as a closed application does.
    static void Quit() { quitRequested = true; }
    static bool QuitRequested() { return quitRequested; }

    static void Reset();

private:
    static bool quitRequested;
};

}  // namespace engine
