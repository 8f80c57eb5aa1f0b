#pragma once

#include <memory>
#include <string>

namespace engine {

// The analytics service: receives level started, completed and failed events.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialize() {}
    virtual bool IsInitialized() const { return true; }
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level) = 0;
    virtual void LevelFailed(int level) = 0;

    // The service the game reports to; a silent one until the app installs another.
    static Analytics& Current();
    static void Install(std::shared_ptr<Analytics> service);
};

// Drops every event.
class NullAnalytics : public Analytics {
public:
    void LevelStarted(int) override {}
    void LevelCompleted(int) override {}
    void LevelFailed(int) override {}
};

// Appends one JSON line per event to a file: {"event":"level_started","level":3,"t":12.5}.
class JsonLinesAnalytics : public Analytics {
public:
    explicit JsonLinesAnalytics(std::string path) : path(std::move(path)) {}
    void Initialize() override { initialized = true; }
    bool IsInitialized() const override { return initialized; }
    void LevelStarted(int level) override { Write("level_started", level); }
    void LevelCompleted(int level) override { Write("level_completed", level); }
    void LevelFailed(int level) override { Write("level_failed", level); }

private:
    void Write(const char* event, int level);
    std::string path;
    bool initialized = false;
};

}  // namespace engine
