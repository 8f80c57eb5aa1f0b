/*
 * Keeps one shared analytics service for the whole process and implements the file-writing one.
 * The shared pointer always holds a service: it starts with a silent one, and both installing null
 * and the callback registered with Statics put a fresh silent one back.
 */
#include "engine/platform/Analytics.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {
std::shared_ptr<Analytics>& Service() {
    static std::shared_ptr<Analytics> service = std::make_shared<NullAnalytics>();
    return service;
}
const int registered = Statics::Register([] { Service() = std::make_shared<NullAnalytics>(); });
}  // namespace

Analytics& Analytics::Current() {
    (void)registered;
    // The reference does not own the service, so fetch it again after an Install rather than
    // keeping it.
    return *Service();
}

void Analytics::Install(std::shared_ptr<Analytics> service) {
    Service() = service ? std::move(service) : std::make_shared<NullAnalytics>();
}

void JsonLinesAnalytics::Write(const char* event, int level) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        Log::Warning("Analytics: cannot append to " + path);
        return;
    }
    // Time has three decimals, so 12.5 is written as 12.500.
    std::fprintf(f, "{\"event\":\"%s\",\"level\":%d,\"t\":%.3f}\n", event, level,
                 Clock::unscaledTime);
    std::fclose(f);
}

}  // namespace engine
