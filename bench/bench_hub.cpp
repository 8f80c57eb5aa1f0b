// Frame cost of the real game's hub as it is played: the game session on the real content with
// the whole hub open (the game's own --unlock-all: every room and part, every crew hired), the
// hero standing by. Nothing is emptied for the minions: the shelves fill and the minions wait at
// them, as they do between the hero's rounds; every VISIT seconds of game (default 60) the
// shelves are picked up as the hero's touch would, and the minions go back to work.
//
// Measures an hour of game (HOURS, default 1) after a minute of warm-up, and prints the median
// and 99th percentile of a frame in microseconds, the real-time factor over the measured frames
// against the goal (5,000 times real time: 3.3 us a frame), how the minion-frames split between
// working and waiting, the navigation mesh build time and the resident memory of the run.
// Exits 1 when the real-time factor misses the goal.
//   VISIT=300 HOURS=0.25 build-bench/bench_hub

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "game/hub/Minion.h"
#include "game/hub/MinionWaitState.h"
#include "game/hub/MinionWorkState.h"
#include "game/hub/Room.h"
#include "game/hub/RoomMinions.h"
#include "game/resources/ResourcesGrid.h"

#include "bench/support/Percentile.h"

namespace {

using bench::Percentile;

using Clk = std::chrono::steady_clock;
constexpr double kWarmUpSeconds = 60.0;
constexpr double kGoalFactor = 5000.0;

// "VmRSS" / "VmHWM" of this process, in MB.
double StatusMb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    }
    return 0.0;
}

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atof(text) : fallback;
}

}  // namespace

int main() {
    const double visitSeconds = EnvNumber("VISIT", 60.0);
    const double hours = EnvNumber("HOURS", 1.0);
    const int measuredFrames = static_cast<int>(hours * 3600.0 / GameSession::kStep + 0.5);
    if (measuredFrames < 1 || visitSeconds <= 0.0) {
        std::fprintf(stderr, "bench_hub: HOURS and VISIT must be above 0\n");
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "helix-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dataDir = pattern;

    CommandLine options;
    options.headless = true;
    options.unlockAll = true;
    options.dataDir = dataDir.string();
    // HELIX_CONTENT names another content folder (a copy under test).
    const char* content = std::getenv("HELIX_CONTENT");
    options.content =
        content
            ? std::string(content)
            : (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string();
    options.seed = 7;
    auto session = std::make_unique<GameSession>(options);
    if (int code = session->Prepare(); code != 0) {
        std::fprintf(stderr, "bench_hub: the game did not start (exit code %d)\n", code);
        return 1;
    }
    session->Start();
    engine::Scene& scene = session->World();
    while (session->Time() < kWarmUpSeconds)
        session->Frame();

    std::vector<Minion*> minions;
    std::vector<ResourcesGrid*> shelves;
    for (RoomMinions* crew : scene.FindObjectsOfType<RoomMinions>(true)) {
        minions.insert(minions.end(), crew->minions.begin(), crew->minions.end());
        if (crew->ResourcesGrid)
            shelves.push_back(crew->ResourcesGrid);
    }
    int rooms = 0;
    int unlocked = 0;
    for (Room* room : scene.FindObjectsOfType<Room>(true)) {
        ++rooms;
        unlocked += room->IsUnlocked() ? 1 : 0;
    }
    if (minions.empty() || shelves.empty()) {
        std::fprintf(stderr, "bench_hub: the open hub has no minions at work (%zu minions)\n",
                     minions.size());
        return 1;
    }

    // The navigation mesh of the whole hub, built as at the level's preparation.
    std::vector<double> buildMs;
    engine::NavWorld* world = engine::NavWorld::Attach(scene);
    for (int i = 0; i < 20; ++i) {
        auto t0 = Clk::now();
        world->Build();
        buildMs.push_back(std::chrono::duration<double, std::milli>(Clk::now() - t0).count());
    }
    for (int i = 0; i < 120; ++i)
        session->Frame();

    const int visitFrames = static_cast<int>(visitSeconds / GameSession::kStep + 0.5);
    std::vector<double> frameUs;
    frameUs.reserve(static_cast<size_t>(measuredFrames));
    long long working = 0;
    long long waiting = 0;
    long long waitingAtFullShelf = 0;
    int delivered = 0;
    int visits = 0;
    double measuredSeconds = 0.0;
    for (int i = 0; i < measuredFrames; ++i) {
        if (i > 0 && i % visitFrames == 0) {
            ++visits;
            for (ResourcesGrid* shelf : shelves) {
                delivered += shelf->Count();
                shelf->PickUp();
            }
        }
        auto t0 = Clk::now();
        session->Frame();
        const double seconds = std::chrono::duration<double>(Clk::now() - t0).count();
        measuredSeconds += seconds;
        frameUs.push_back(seconds * 1e6);
        for (Minion* m : minions) {
            if (!m->stateMachine)
                continue;
            if (m->stateMachine->CurrentState == m->WorkState.get()) {
                ++working;
            } else if (m->stateMachine->CurrentState == m->WaitState.get()) {
                ++waiting;
                const ResourcesGrid* shelf =
                    m->RoomMinions ? m->RoomMinions->ResourcesGrid : nullptr;
                waitingAtFullShelf += shelf && !shelf->CanLoad() ? 1 : 0;
            }
        }
    }
    const double gameSeconds = measuredFrames * static_cast<double>(GameSession::kStep);
    const double factor = gameSeconds / measuredSeconds;
    const double minionFrames = static_cast<double>(minions.size()) * measuredFrames;

    std::printf(
        "hub frame cost, real content, the whole hub open: %d of %d rooms, %zu minions, "
        "%zu shelves\n",
        unlocked, rooms, minions.size(), shelves.size());
    std::printf(
        "  %.0f s of game measured after %.0f s of warm-up, the shelves picked up every "
        "%.0f s (%d rounds, %d units)\n",
        gameSeconds, kWarmUpSeconds, visitSeconds, visits, delivered);
    std::printf("  minion-frames: working %.0f%%, waiting %.0f%% (at a full shelf %.0f%%)\n",
                100.0 * static_cast<double>(working) / minionFrames,
                100.0 * static_cast<double>(waiting) / minionFrames,
                100.0 * static_cast<double>(waitingAtFullShelf) / minionFrames);
    std::printf("  frame median %.2f us   p99 %.2f us   max %.1f us   (goal: %.2f us a frame)\n",
                Percentile(frameUs, 0.5), Percentile(frameUs, 0.99), Percentile(frameUs, 1.0),
                1e6 * GameSession::kStep / kGoalFactor);
    std::printf("  real-time factor %.0f x   (goal: at least %.0f x)%s\n", factor, kGoalFactor,
                factor < kGoalFactor ? "  MISSED" : "");
    std::printf("  navigation mesh build: median %.2f ms   p99 %.2f ms   (%d polygons)\n",
                Percentile(buildMs, 0.5), Percentile(buildMs, 0.99), world->Mesh().PolygonCount());
    std::printf("  resident memory now %.1f MB, peak %.1f MB\n", StatusMb("VmRSS"),
                StatusMb("VmHWM"));

    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return factor < kGoalFactor ? 1 : 0;
}
