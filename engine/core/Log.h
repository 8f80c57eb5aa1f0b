#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine's log. Messages go to stderr unless a capture is active, in which case they are
// recorded (tests read them back) and printed only when the capture asks for it.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Silences stderr output below the given level (the headless runner quietens Info).
    static void SetMinimumPrintedLevel(LogLevel level);

    // Every message also reaches this sink (the trace file); one sink at a time.
    static void SetSink(std::function<void(const LogEntry&)> sink);

    static const char* LevelName(LogLevel level);
};

// Records every log message while it lives. Captures nest; the innermost one records.
class LogCapture {
public:
    explicit LogCapture(bool alsoPrint = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    std::vector<std::string> Messages(LogLevel level) const;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { entries.clear(); }

private:
    friend class Log;
    std::vector<LogEntry> entries;
    bool alsoPrint;
    LogCapture* previous;
};

}  // namespace engine
