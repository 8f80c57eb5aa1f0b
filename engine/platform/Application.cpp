/*
 * Holds the process-wide application settings and the version string, and registers Reset with
 * Statics so that one run's settings need not leak into the next.
 */
#include "engine/platform/Application.h"

#include "engine/core/Statics.h"

namespace engine {

int Application::targetFrameRate = -1;
int Application::sleepTimeout = 0;
bool Application::isPaused = false;
bool Application::quitRequested = false;

namespace {
std::string& Version() {
    static std::string v = "0.0.0";
    return v;
}
const int registered = Statics::Register([] { Application::Reset(); });
}  // namespace

const std::string& Application::version() {
    (void)registered;
    return Version();
}

void Application::SetVersion(std::string version) {
    Version() = std::move(version);
}

// The version is not touched here and keeps the value last set.
void Application::Reset() {
    targetFrameRate = -1;
    sleepTimeout = 0;
    isPaused = false;
    quitRequested = false;
}

}  // namespace engine
