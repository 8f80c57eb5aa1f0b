#pragma once

#include <memory>
#include <string>

#include "app/headless/CommandLine.h"
#include "app/headless/InputGate.h"
#include "app/headless/InputTimeline.h"
#include "app/headless/Trace.h"
#include "game/frame/UIPanelType.h"

class AutoPlayer;
class GameAssets;
class PlayReport;
class SaveScheduler;
namespace engine {
class DataDirLock;
class Scene;
class SettingsStore;
}  // namespace engine

// One run of the game, shared by the headless runner and the desktop window: checks the
// options and the content, owns the settings store, the world and the trace, feeds the input
// timeline and steps the frames. The caller drives the loop.
class GameSession {
public:
    static constexpr float kStep = 1.f / 60.f;

    explicit GameSession(CommandLine options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Checks everything that can be refused (the paths given, content, trace file), takes the
    // data directory's lock and reads the settings store. Returns 0 to go on, or the exit code
    // (2 bad arguments or content, or the data directory in use by another process; 1 a
    // failure, such as a store that cannot be read for lack of permission). Nothing is written to
    // the data directory before all checks have passed, and nothing at all when it is refused.
    int Prepare();
    // Builds the world and loads the boot scene.
    void Start();
    // One fixed step: inputs due by now, then the frame (none when the inputs closed the
    // application).
    void Frame();
    // The application was paused (true) or resumed (false).
    void Pause(bool paused) { input.Pause(paused); }
    // Where every input enters the game (and is recorded, with --record).
    InputGate& Input() { return input; }
    // The run should end: the time limit, a signal, or Application::Quit.
    bool ShouldQuit() const;
    // Quits as a closed application does (the record is saved) and writes the state dump.
    // Returns the exit code.
    int Finish();

    // Game seconds since launch (fixed steps taken).
    double Time() const { return static_cast<double>(frames) * kStep; }
    long long Frames() const { return frames; }
    engine::Scene& World() { return *world; }
    GameAssets& Assets() { return *assets; }
    const CommandLine& Options() const { return options; }
    uint32_t Seed() const { return seed; }
    // The autoplay player (with --bot) and the play report (with --report); none otherwise.
    AutoPlayer* Bot() { return bot.get(); }
    const PlayReport* Report() const { return report.get(); }

    // The periodic and event saves (after Start).
    const SaveScheduler* Saves() const { return saves.get(); }

    // The run's trace (inactive without --trace), for lines the window adds.
    Trace& RunTrace() { return trace; }

    // Asks the run to end (a signal handler may call it).
    static void Interrupt();

private:
    void Subscribe();
    // The recording's first line against this run: a different seed, content or version is
    // said once. Returns the seed to play with.
    uint32_t CheckRecording(const std::string& contentDigest);
    // The options' paths, before anything is read or written.
    int CheckPaths() const;
    int OpenDataDir();
    // Tells the player once, on screen, that the save was damaged and what it was restored from.
    void ShowDamageNotice();
    std::string StateDump() const;
    // After a frame: what the report watches.
    void ObservePlay();
    // The save just written, read back from the store's file and written again.
    void CheckSave();

    CommandLine options;
    InputTimeline timeline;
    Trace trace;
    InputGate input{trace};
    std::unique_ptr<GameAssets> assets;
    // Declared before the store and the world: the lock is given back after their last save.
    std::unique_ptr<engine::DataDirLock> lock;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Scene> world;
    std::unique_ptr<AutoPlayer> bot;
    std::unique_ptr<PlayReport> report;
    std::unique_ptr<SaveScheduler> saves;
    double nextCensus = 0;
    UIPanelType reportedPanel = UIPanelType::None;
    int tutorialState = -1;  // -1 unknown, 0 under way, 1 completed
    long long frames = 0;
    uint32_t seed = 0;
    bool finished = false;
};
