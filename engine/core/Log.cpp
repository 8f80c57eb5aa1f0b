/*
 * Log::Write is the one path for messages: it records into the innermost capture, decides on
 * printing, then calls the sink. LogCapture objects form a stack linked through previous, with
 * activeCapture as its top.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;
LogLevel minimumPrinted = LogLevel::Info;
// Built on first use, so logging during static initialization finds a constructed sink.
std::function<void(const LogEntry&)>& Sink() {
    static std::function<void(const LogEntry&)> sink;
    return sink;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::SetMinimumPrintedLevel(LogLevel level) {
    minimumPrinted = level;
}

void Log::SetSink(std::function<void(const LogEntry&)> sink) {
    Sink() = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    bool print = level >= minimumPrinted;
    // A capture overrides the minimum level both ways: with alsoPrint, Info is printed even if the
    // minimum is Error; without it, Error stays off stderr.
    if (activeCapture) {
        print = activeCapture->alsoPrint;
        activeCapture->entries.push_back(entry);
    }
    if (print) {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.message.c_str());
    }
    // Captured and unprinted messages get here too. Calling an empty function would throw, hence
    // the test.
    if (Sink())
        Sink()(entry);
}

LogCapture::LogCapture(bool alsoPrint) : alsoPrint(alsoPrint), previous(activeCapture) {
    activeCapture = this;
}

LogCapture::~LogCapture() {
    // Captures must end in reverse order of creation, as scoped locals do, or activeCapture could
    // point to a destroyed one.
    activeCapture = previous;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        if (e.level == level)
            out.push_back(e.message);
    }
    return out;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries)
        n += e.level == level ? 1 : 0;
    return n;
}

// Case-sensitive, across all levels; an empty fragment matches once any entry exists.
bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : entries) {
        if (e.message.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace engine
