#include "app/headless/HeadlessRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/headless/InputTimeline.h"
#include "app/headless/Trace.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/math/Random.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/SettingsStore.h"
#include "engine/time/Clock.h"
#include "game/frame/GameManager.h"
#include "game/frame/UIController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/GameAssets.h"
#include "game/scene/GameScenes.h"

#ifndef HELIX_VERSION
#define HELIX_VERSION "0.0.0"
#endif
#ifndef HELIX_DEFAULT_CONTENT
#define HELIX_DEFAULT_CONTENT "content"
#endif

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnSignal(int) { interrupted = true; }

std::string Quote(std::string_view s) { return nlohmann::json(std::string(s)).dump(); }

nlohmann::ordered_json StateDump(GameAssets& assets) {
    nlohmann::ordered_json j;
    j["t"] = engine::Clock::unscaledTime;
    j["panel"] = ToString(static_cast<UIPanelType>(UIController::CurrencyPanelType.Get()));
    nlohmann::ordered_json inventory = nlohmann::ordered_json::object();
    nlohmann::ordered_json hero = nullptr;
    if (PlayerData* data = assets.playerStorage.ConcretePlayerData()) {
        for (const auto& item : data->Inventory.inventoryItems) {
            inventory[ToString(item->ResourceType)] = item->Count;
        }
        hero = {{"level", data->HeroData.Level}, {"xp", data->HeroData.XP}};
    }
    j["inventory"] = inventory;
    j["hero"] = hero;
    return j;
}

void ApplyInput(const InputEvent& e, engine::Scene& world) {
    switch (e.kind) {
        case InputEvent::Kind::Key: engine::Keyboard::Press(e.key); break;
        case InputEvent::Kind::Pause:
            engine::Application::isPaused = e.pause;
            world.SendApplicationPause(e.pause);
            break;
        case InputEvent::Kind::Stick:
        case InputEvent::Kind::Release:
        case InputEvent::Kind::Button:
            // The joystick and the panel buttons are not part of the game yet.
            engine::Log::Warning("input at line " + std::to_string(e.line) +
                                 " is not handled by this build");
            break;
    }
}

}  // namespace

int HeadlessRunner::Run() {
    if (options.help) {
        std::printf("%s", CommandLine::Usage().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("helixlab %s\n", HELIX_VERSION);
        return 0;
    }

    // Everything that can be refused is checked before anything is written.
    InputTimeline timeline;
    std::string error;
    if (!options.input.empty() && !timeline.Load(options.input, error)) {
        std::fprintf(stderr, "helixlab: %s\n", error.c_str());
        return 2;
    }

    engine::Statics::ResetAll();
    engine::Application::SetVersion(HELIX_VERSION);
    engine::Log::SetMinimumPrintedLevel(options.realtime ? engine::LogLevel::Info
                                                         : engine::LogLevel::Warning);
    uint32_t seed = options.seed ? *options.seed : std::random_device{}();
    engine::Random::Seed(seed);

    auto assets = std::make_unique<GameAssets>();
    std::filesystem::path content = options.content.empty() ? HELIX_DEFAULT_CONTENT : options.content;
    try {
        assets->LoadContent(content);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "helixlab: bad content: %s\n", e.what());
        return 2;
    }

    Trace trace;
    trace.SetEcho(options.realtime);
    if (!options.trace.empty() && !trace.Open(options.trace, error)) {
        std::fprintf(stderr, "helixlab: %s\n", error.c_str());
        return 1;
    }

    std::filesystem::path dataDir = options.dataDir.empty() ? CommandLine::DefaultDataDir()
                                                            : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "helixlab: cannot create the data directory %s: %s\n",
                     dataDir.string().c_str(), ec.message().c_str());
        return 1;
    }
    engine::SettingsStore store(dataDir);
    store.Load();
    assets->UseSettings(&store);
    engine::Analytics::Install(
        std::make_shared<engine::JsonLinesAnalytics>((dataDir / "analytics.jsonl").string()));

    if (trace.Active()) {
        auto traced = [&trace](engine::Event<>& event, const char* name) {
            event.Subscribe([&trace, name] { trace.Write(name); });
        };
        traced(GameManager::GameStartAction, "GameStartAction");
        traced(GameManager::PlayerLoadedAction, "PlayerLoadedAction");
        traced(GameManager::PrepareLevelAction, "PrepareLevelAction");
        traced(GameManager::LevelStartAction, "LevelStartAction");
        UIController::ShowUIPanelAloneAction.Subscribe([&trace](UIPanelType type) {
            trace.Write("ShowUIPanelAloneAction", "\"panel\":" + Quote(ToString(type)));
        });
        PlayerStorage::SavedAction.Subscribe([&trace](bool ok) {
            trace.Write("save", ok ? "\"ok\":true" : "\"ok\":false");
        });
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int exitCode = 0;
    {
        engine::Scene world("World");
        engine::Scene::SetCurrent(&world);
        GameScenes::Register(*assets);
        engine::SceneManager::LoadNow(world, GameScenes::Boot);
        trace.Write("launch", "\"seed\":" + std::to_string(seed));

        auto wallStart = std::chrono::steady_clock::now();
        long long frame = 0;
        const double limit = options.seconds ? *options.seconds : -1.0;
        while (!interrupted && !engine::Application::QuitRequested()) {
            double now = static_cast<double>(frame) * kStep;
            if (limit >= 0 && now + 1e-9 >= limit) break;
            timeline.TakeDue(now, [&world](const InputEvent& e) { ApplyInput(e, world); });
            world.Step(kStep);
            engine::Keyboard::EndFrame();
            ++frame;
            if (options.realtime) {
                auto due = wallStart + std::chrono::duration<double>(frame * kStep);
                std::this_thread::sleep_until(due);
            }
        }

        // Quit as a closed application does: the quit notification saves the record.
        world.SendApplicationQuit();
        trace.Write("quit");
        if (!options.dumpState.empty()) {
            std::ofstream out(options.dumpState, std::ios::binary | std::ios::trunc);
            out << StateDump(*assets).dump() << "\n";
            if (!out) {
                std::fprintf(stderr, "helixlab: cannot write %s\n", options.dumpState.c_str());
                exitCode = 1;
            }
        }
        engine::Scene::SetCurrent(nullptr);
    }
    engine::Statics::ResetAll();
    return exitCode;
}
