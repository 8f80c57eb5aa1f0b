/*
 * Carries one run from its options to its exit code. Prepare refuses bad paths, loads the input
 * timeline and content, takes the data directory and opens the outputs; Start subscribes to the
 * game's events and loads the boot scene; Frame then applies due inputs and steps the world until
 * ShouldQuit, and Finish saves, reports and tears the world down. Game time is the count of steps
 * taken, never the wall clock, and the limit, the census and the input times all follow it. Engine
 * statics are process-wide, so they are reset both before a run and after it.
 */
#include "app/headless/GameSession.h"

#include "app/bot/AutoPlayer.h"
#include "app/bot/PlayReport.h"
#include "app/bot/RunCensus.h"
#include "app/headless/ContentDigest.h"
#include "app/headless/SaveScheduler.h"
#include "app/headless/UnlockAll.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/math/Random.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Joystick.h"
#include "engine/platform/Keyboard.h"
#include "engine/storage/DataDirLock.h"
#include "engine/storage/SettingsStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "game/combat/HitPointController.h"
#include "game/frame/GameManager.h"
#include "game/frame/LevelResult.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataJson.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcesStack.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameScenes.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/LevelResultPanel.h"

#ifndef HELIX_VERSION
// Used when the build defines no version. The value is written into recordings and compared on
// replay, so changing it makes older recordings warn.
#define HELIX_VERSION "0.0.0"
#endif
#ifndef HELIX_DEFAULT_CONTENT
// A relative fallback, so it is resolved against the working directory.
#define HELIX_DEFAULT_CONTENT "content"
#endif

namespace {

// Shared by the whole process because a signal handler has no session to reach. It stays set until
// the next Prepare clears it.
std::atomic<bool> interrupted{false};

// Yields a complete JSON string, quotes and escapes included, ready to be placed after a key in a
// trace line. The library's dump throws on text that is not valid UTF-8.
std::string Quote(std::string_view s) {
    return nlohmann::json(std::string(s)).dump();
}

}  // namespace

// Does no more than one atomic store, so that a signal handler can call it; the run ends when
// ShouldQuit next reads the flag.
void GameSession::Interrupt() {
    interrupted = true;
}

GameSession::GameSession(CommandLine options) : options(std::move(options)) {}

// Runs Finish for a session that was started but not finished, so the quit save still happens; its
// exit code is dropped. The log sink holds a raw pointer to the report and must be detached before
// the members go. The world is destroyed here, while the store and the lock still exist.
GameSession::~GameSession() {
    if (world && !finished)
        Finish();
    if (report)
        engine::Log::SetSink(nullptr);
    world.reset();
    engine::Statics::ResetAll();
}

// Returns 0, or 2 after printing the first problem found. It only looks at the file system and
// creates nothing, so a refused run leaves no files behind.
int GameSession::CheckPaths() const {
    namespace fs = std::filesystem;
    auto refuse = [](const std::string& what) {
        std::fprintf(stderr, "helixlab: %s\n", what.c_str());
        return 2;
    };
    std::error_code ec;
    if (!options.input.empty() && fs::is_directory(options.input, ec))
        return refuse("--input " + options.input + " is a folder, not a file of inputs");
    // Opening the recorder on the input file would destroy the inputs being replayed. equivalent
    // also catches two spellings of one file, and with an error code a recording that does not
    // exist yet counts as different instead of throwing.
    if (!options.record.empty() && !options.input.empty() &&
        fs::equivalent(options.record, options.input, ec)) {
        return refuse("--record " + options.record + " would write over the --input file");
    }
    if (!options.content.empty() && !fs::is_directory(options.content, ec))
        return refuse("--content " + options.content + " is not a folder");
    if (!options.dataDir.empty() && fs::exists(options.dataDir, ec) &&
        !fs::is_directory(options.dataDir, ec)) {
        return refuse("--data-dir " + options.dataDir + " is not a folder");
    }
    // Files written during or after the run: refused now rather than after a long run.
    auto writable = [&](const char* option, const std::string& path) -> std::string {
        if (path.empty())
            return {};
        if (fs::is_directory(path, ec))
            return std::string(option) + " " + path + " is a folder, not a file";
        // A bare file name such as out.json has an empty parent, meaning the working directory,
        // and is accepted.
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec))
            return std::string(option) + " " + path + ": the folder " + parent.string() +
                   " does not exist";
        return {};
    };
    for (auto [option, path] :
         {std::pair<const char*, const std::string*>{"--trace", &options.trace},
          {"--dump-state", &options.dumpState},
          {"--record", &options.record},
          {"--report", &options.report}}) {
        if (std::string problem = writable(option, *path); !problem.empty())
            return refuse(problem);
    }
    for (const CommandLine::Screenshot& shot : options.screenshots) {
        if (std::string problem = writable("--screenshot", shot.path); !problem.empty())
            return refuse(problem);
    }
    return 0;
}

// The order matters: the folder must exist before it can hold the lock, and the store is read and
// the analytics file installed only once the lock is held. Returns 2 when another holder has the
// lock, 1 for other failures.
int GameSession::OpenDataDir() {
    std::filesystem::path dataDir =
        options.dataDir.empty() ? CommandLine::DefaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "helixlab: cannot create the data directory %s: %s\n",
                     dataDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    lock = std::make_unique<engine::DataDirLock>(dataDir);
    std::string error;
    if (!lock->Acquire(error)) {
        std::fprintf(stderr, "helixlab: %s\n", error.c_str());
        return lock->HeldElsewhere() ? 2 : 1;
    }
    store = std::make_unique<engine::SettingsStore>(dataDir);
    store->Load();
    // A store that exists but cannot be read stops the run here; going on would start from empty
    // settings and could later save over the real ones.
    if (!store->ReadError().empty()) {
        std::fprintf(stderr, "helixlab: %s\n", store->ReadError().c_str());
        return 1;
    }
    assets->UseSettings(store.get());
    engine::Analytics::Install(
        std::make_shared<engine::JsonLinesAnalytics>((dataDir / "analytics.jsonl").string()));
    return 0;
}

int GameSession::Prepare() {
    std::string error;
    if (int code = CheckPaths())
        return code;
    if (!options.input.empty() && !timeline.Load(options.input, error)) {
        std::fprintf(stderr, "helixlab: %s\n", error.c_str());
        return 2;
    }

    // Clears an interrupt left by an earlier run in the same process, which would otherwise end
    // this one before its first frame.
    interrupted = false;
    engine::Statics::ResetAll();
    engine::Application::SetVersion(HELIX_VERSION);
    engine::Log::SetMinimumPrintedLevel(options.realtime ? engine::LogLevel::Info
                                                         : engine::LogLevel::Warning);
    std::filesystem::path content =
        options.content.empty() ? HELIX_DEFAULT_CONTENT : options.content;
    // The digest reads every content file, so it is computed only when a recording is being
    // written or one with a header is being replayed.
    const bool recording = !options.record.empty();
    const std::string digest =
        recording || timeline.Header() ? ContentDigest::Of(content) : std::string();
    seed = CheckRecording(digest);
    // A recording made with the whole hub open replays with it open.
    if (timeline.Header() && timeline.Header()->unlockAll)
        options.unlockAll = true;
    // Follows the reset of the statics and precedes the loading of content, so whatever draws from
    // engine::Random after this repeats for the same seed.
    engine::Random::Seed(seed);

    assets = std::make_unique<GameAssets>();
    try {
        assets->LoadContent(content);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "helixlab: bad content: %s\n", e.what());
        return 2;
    }

    // The data directory is taken before any file of the run is written: a second copy leaves
    // everything as it was.
    if (int code = OpenDataDir())
        return code;

    trace.SetEcho(options.realtime);
    if (!options.trace.empty() && !trace.Open(options.trace, error)) {
        std::fprintf(stderr, "helixlab: %s\n", error.c_str());
        return 1;
    }
    if (recording) {
        RecordingHeader header;
        // The seed settled by CheckRecording, not the option: a run whose seed was picked at
        // random can be replayed too.
        header.seed = seed;
        header.content = digest;
        header.version = HELIX_VERSION;
        header.unlockAll = options.unlockAll;
        if (!input.Recorder().Open(options.record, header, error)) {
            std::fprintf(stderr, "helixlab: %s\n", error.c_str());
            return 1;
        }
    }
    if (!options.report.empty()) {
        // Refused now rather than after a long run.
        std::ofstream probe(options.report, std::ios::binary | std::ios::app);
        // The probe opens in append mode, which creates a missing file but leaves the text of an
        // existing report alone until Finish writes the new one.
        if (!probe) {
            std::fprintf(stderr, "helixlab: cannot write the report %s\n", options.report.c_str());
            return 1;
        }
        report = std::make_unique<PlayReport>();
        report->SetRun(seed, options.seconds.value_or(0.0));
        // The sink captures this raw pointer, so Finish and the destructor clear the sink before
        // the report can go away.
        PlayReport* r = report.get();
        engine::Log::SetSink([r](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info)
                r->CountLog(e.level == engine::LogLevel::Error, e.message);
        });
    }

    return 0;
}

// The seed is chosen in this order: --seed, then the recording's header, then a random one.
// Differences from the header only warn and never stop the run.
uint32_t GameSession::CheckRecording(const std::string& contentDigest) {
    const std::optional<RecordingHeader>& header = timeline.Header();
    if (!header)
        return options.seed ? *options.seed : std::random_device{}();
    if (options.seed && *options.seed != header->seed) {
        engine::Log::Warning("the recording " + options.input + " was made with --seed " +
                             std::to_string(header->seed) + "; with --seed " +
                             std::to_string(*options.seed) + " it plays a different game");
    }
    std::string differs;
    if (header->content != contentDigest)
        differs = "content " + header->content + " (this run's is " + contentDigest + ")";
    if (header->version != HELIX_VERSION) {
        // Joins both differences into one sentence, for instance "content A (this run's is B) and
        // version 1 (this is 2)".
        differs += (differs.empty() ? "" : " and ") + std::string("version ") + header->version +
                   " (this is " + HELIX_VERSION + ")";
    }
    if (!differs.empty()) {
        engine::Log::Warning("the recording " + options.input + " was made with " + differs +
                             "; it is played all the same and may go differently");
    }
    return options.seed ? *options.seed : header->seed;
}

// Without a trace nothing is subscribed. The handlers capture this session, and the traced names
// are string literals, so keeping only their pointers is enough.
void GameSession::Subscribe() {
    if (!trace.Active())
        return;
    auto traced = [this](engine::Event<>& event, const char* name) {
        event.Subscribe([this, name] { trace.Write(name); });
    };
    traced(GameManager::GameStartAction, "GameStartAction");
    traced(GameManager::PlayerLoadedAction, "PlayerLoadedAction");
    traced(GameManager::PrepareLevelAction, "PrepareLevelAction");
    traced(GameManager::LevelStartAction, "LevelStartAction");
    UIController::ShowUIPanelAloneAction.Subscribe([this](UIPanelType type) {
        trace.Write("ShowUIPanelAloneAction", "\"panel\":" + Quote(ToString(type)));
    });
    PlayerStorage::SavedAction.Subscribe([this](bool ok) {
        std::string fields = ok ? "\"ok\":true" : "\"ok\":false";
        // The reason is asked for while the save event is being handled; a save for which the
        // scheduler gives none is written without the field.
        if (const char* reason = saves ? saves->Reason() : nullptr)
            fields += ",\"reason\":" + Quote(reason);
        trace.Write("save", fields);
    });
}

// Reaches the trace even when nothing on screen listens. The text floats 2.5 units above the hero,
// or above the world's origin when there is no hero.
void GameSession::ShowDamageNotice() {
    const std::string& notice = assets->playerStorage.damageNotice;
    if (notice.empty())
        return;
    trace.Write("notice", "\"text\":" + Quote(notice));
    auto& action = HitPoints::HitPointController::PlayHitPointStringAction;
    if (!action.HasListeners())
        return;
    engine::Vec3 at(0.f, 2.5f, 0.f);
    if (auto* player = world->FindObjectOfType<PlayerController>())
        at += player->transform().position();
    const glm::vec4& c = assets->gameStorage.GameParameters().ColorWarrning;
    action.Invoke(at, notice, engine::Color{c.x, c.y, c.z, c.w}, "", 1.f);
}

// Needs a successful Prepare. The scheduler exists before the subscriptions that read its reason,
// and the subscriptions precede the boot scene, so events raised while it loads are seen.
void GameSession::Start() {
    saves = std::make_unique<SaveScheduler>(assets->playerStorage);
    Subscribe();
    // Once, when play begins: the hero and the floating texts are there by then.
    GameManager::LevelStartAction.Subscribe([this] { ShowDamageNotice(); });
    world = std::make_unique<engine::Scene>("World");
    // Set before the scenes are registered and loaded, so that code looking up the current scene
    // during loading finds this one.
    engine::Scene::SetCurrent(world.get());
    GameScenes::Register(*assets);
    engine::SceneManager::LoadNow(*world, GameScenes::Boot);
    input.SetWorld(world.get());
    input.SetStore(store.get());
    input.SetTime(Time());
    trace.Write("launch", "\"seed\":" + std::to_string(seed));
    if (options.unlockAll)
        UnlockAll::Install(assets->playerStorage, *world);
    if (options.bot) {
        bot = std::make_unique<AutoPlayer>(*world, assets->playerStorage, input, seed);
        if (trace.Active())
            bot->onDecision = [this](const std::string& fields) { trace.Write("bot", fields); };
    }
    nextCensus = 60.0;
}

// Within a step the timeline's inputs come first, then the bot, then the world, so both kinds of
// input are in place before the world moves. A frame refused by the quit check does not count, and
// time stands still.
void GameSession::Frame() {
    input.SetTime(Time());
    timeline.TakeDue(Time(), [this](const InputEvent& e) { input.Apply(e); });
    // Closed before this step (a timeline's quit, the settings' Quit): as the window, which
    // steps no more once the application is asked to quit.
    if (ShouldQuit())
        return;
    if (bot)
        bot->Tick(Time(), kStep);
    world->Step(kStep);
    engine::Keyboard::EndFrame();
    ++frames;
    // The count has advanced, so the gate gets the new time for inputs arriving between frames.
    input.SetTime(Time());
    // While paused, frames still count but the scheduler is told that no time passed, so its
    // periodic save does not draw nearer.
    saves->AfterFrame(engine::Application::isPaused ? 0.0 : kStep);
    if (report)
        ObservePlay();
}

void GameSession::ObservePlay() {
    const double t = Time();
    PlayerData* data = assets->playerStorage.ConcretePlayerData();
    report->Observe(t, data);
    const UIPanelType panel = UIController::CurrencyPanelType.Get();
    // Acts only when the panel changes; a result panel that stays open for many frames reports its
    // battle once.
    if (panel != reportedPanel) {
        reportedPanel = panel;
        auto* result = panel == UIPanelType::LevelResult
                           ? world->FindObjectOfType<LevelResultPanel>(true)
                           : nullptr;
        if (result && data) {
            const bool won = result->Result() == LevelResult::Win;
            // A won level has already moved the counter on.
            report->BattleEnded(t, won ? "Won" : "Lost",
                                data->BattleZone.TotalLevel - (won ? 1 : 0));
        }
    }
    // The scene search is made every 30 frames, twice per game second. Only a change from 0 to 1
    // is reported: a save whose tutorial was already complete goes from -1 to 1 and reports
    // nothing.
    if (frames % 30 == 0) {
        if (auto* tutorial = world->FindObjectOfType<TutorialController>()) {
            const int state = tutorial->IsTutorialCompleted() ? 1 : 0;
            if (tutorialState == 0 && state == 1)
                report->TutorialCompleted(t);
            tutorialState = state;
        }
    }
    // The due time advances by a fixed 60, not from t, so lateness does not add up: the first
    // census falls on frame 3600, the next on 7200. The small margin absorbs rounding.
    if (t + 1e-9 >= nextCensus) {
        nextCensus += 60.0;
        report->AddCensus(RunCensus::Take(*world, t));
    }
}

// Must run after the quit save. A fresh store object reads the file, so the check covers what
// reached the disk and not the live store's memory.
void GameSession::CheckSave() {
    engine::SettingsStore reread(store->Directory());
    reread.Load();
    const std::string key = assets->playerStorage.playerPrefsSaveString;
    const std::string text = reread.Get(key);
    PlayerDataParseResult parsed = PlayerDataJson::Parse(text);
    // Passes only if the text parses without problems and serializes to exactly the same
    // characters.
    const bool same = parsed.Clean() && PlayerDataJson::ToJson(*parsed.data) == text;
    std::vector<std::string> problems = parsed.problems;
    if (!parsed.data)
        problems.push_back("no save record under " + key);
    else if (!same && parsed.Clean())
        problems.push_back("the record read back writes a different document");
    report->SetSaveCheck(text.size(), same, std::move(problems));
}

bool GameSession::ShouldQuit() const {
    if (interrupted || engine::Application::QuitRequested())
        return true;
    // With --seconds 1 the run stops after 60 steps: 59 give about 0.983, 60 reach 1. No limit
    // means only a quit or an interrupt ends it.
    return options.seconds && Time() + 1e-9 >= *options.seconds;
}

// Builds one line of JSON with keys in insertion order, which keeps dumps easy to compare. A
// missing hero, stack or player data leaves the matching fields out rather than failing.
std::string GameSession::StateDump() const {
    nlohmann::ordered_json j;
    j["t"] = std::round(Time() * 1e4) / 1e4;
    j["panel"] = ToString(UIController::CurrencyPanelType.Get());
    nlohmann::ordered_json inventory = nlohmann::ordered_json::object();
    nlohmann::ordered_json hero = nlohmann::ordered_json::object();
    nlohmann::ordered_json pending = nlohmann::ordered_json::object();
    auto* player = world ? world->FindObjectOfType<PlayerController>(true) : nullptr;
    if (player) {
        engine::Vec3 p = player->transform().position();
        // Rounds to three decimals. Adding 0.0 turns a negative zero into a plain one: -0.0004
        // would otherwise print as -0.0.
        auto round = [](float v) { return std::round(double(v) * 1000.0) / 1000.0 + 0.0; };
        hero["world"] = ToString(player->CurrencyWorld);
        hero["position"] = {round(p.x), round(p.y), round(p.z)};
        if (player->ResourcesStack) {
            for (const auto& n : player->ResourcesStack->ResourcesStackNotifies.stackNotifies) {
                pending[ToString(n.ResourceType)] = n.Count;
            }
        }
    }
    if (PlayerData* data = assets->playerStorage.ConcretePlayerData()) {
        for (const auto& item : data->Inventory.inventoryItems) {
            inventory[ToString(item->ResourceType)] = item->Count;
        }
        hero["level"] = data->HeroData.Level;
        hero["xp"] = data->HeroData.XP;
    }
    j["inventory"] = inventory;
    j["hero"] = hero;
    j["pending"] = pending;
    return j.dump();
}

// Only the first call does the work; a later one returns 0 whatever the first returned. A report
// or dump that cannot be written gives 1, but the teardown still completes.
int GameSession::Finish() {
    if (finished)
        return 0;
    finished = true;
    int exitCode = 0;
    input.Quit();
    // Quit as a closed application does: the quit notification saves the record.
    world->SendApplicationQuit();
    trace.Write("quit");
    if (report) {
        report->AddCensus(RunCensus::Take(*world, Time()));
        CheckSave();
        // Detached before the report is written, so messages logged from here on are not counted.
        engine::Log::SetSink(nullptr);
        std::string error;
        if (!report->Write(options.report, error)) {
            std::fprintf(stderr, "helixlab: %s\n", error.c_str());
            exitCode = 1;
        }
    }
    // Taken after the quit notification but before the world is destroyed, since the dump reads
    // the hero from it.
    if (!options.dumpState.empty()) {
        std::ofstream out(options.dumpState, std::ios::binary | std::ios::trunc);
        out << StateDump() << "\n";
        if (!out) {
            std::fprintf(stderr, "helixlab: cannot write %s\n", options.dumpState.c_str());
            exitCode = 1;
        }
    }
    world.reset();  // the remaining disable and destroy notifications run now
    // Cleared only after the reset, so the notifications sent during teardown still have a current
    // scene.
    engine::Scene::SetCurrent(nullptr);
    return exitCode;
}
