// Frame cost of the real game's hub: the game session on the real content, every room and part
// unlocked in the save, two minions hired in each mining room (four working), the hero standing
// by. The shelves are emptied whenever they fill (as the hero's touch would), so the minions keep
// mining, carrying and delivering. Prints the median and 99th percentile of a frame in
// microseconds, the navigation mesh build time, and the resident memory of the run.
//
// When the content has no minion manager in a mining room yet, the bench gives each mining room
// one (spawn, two waiting places, the room's shelf and mining) and says so.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "game/frame/RoomState.h"
#include "game/frame/RoomType.h"
#include "game/hub/DNAMining.h"
#include "game/hub/Hub.h"
#include "game/hub/HubNavigation.h"
#include "game/hub/Laboratory.h"
#include "game/hub/Minion.h"
#include "game/hub/MinionStorage.h"
#include "game/hub/MinionWorkState.h"
#include "game/hub/Room.h"
#include "game/hub/RoomMinions.h"
#include "game/hub/Science.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/ResourcesGrid.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/GameAssets.h"

#include "bench/support/Percentile.h"

namespace {

using bench::Percentile;

using Clk = std::chrono::steady_clock;
constexpr int kMeasuredFrames = 6000;
constexpr double kWarmUpSeconds = 40.0;
constexpr double kFrameBudgetUs = 100.0;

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

// Everything open: rooms, the first parts of each, and two minions in each mining room.
void UnlockEverything(PlayerData& data) {
    for (RoomType type : {RoomType::Laboratory, RoomType::Library, RoomType::Science,
                          RoomType::Training, RoomType::Barracks}) {
        RoomData& room = data.Rooms.GetRoomData(type);
        room.RoomState = RoomState::Unlocked;
        for (int index = 0; index < 8; ++index)
            room.GetRoomPart(index).PartState = RoomState::Unlocked;
    }
    data.MinionsData.GetMinionData(RoomType::Laboratory).MinionCount = 2;
    data.MinionsData.GetMinionData(RoomType::Science).MinionCount = 2;
    data.HeroData.Level = 20;
}

// A minion manager for a mining room whose content has none: next to the room's shelf.
RoomMinions* GiveMinions(engine::Scene& scene, Room& room, DNAMining* mining,
                         PlayerStorage& storage, MinionStorage* minionStorage) {
    ResourcesGrid* shelf = room.gameObject().GetComponentInChildren<ResourcesGrid>(true);
    if (!shelf || !mining)
        return nullptr;
    scene.BeginBatch();
    engine::GameObject* root = scene.CreateGameObject("BenchMinions", &room.transform());
    root->transform().SetPosition(shelf->transform().position() + engine::Vec3(-3.f, 0.f, 0.f));
    auto* places = root->AddComponent<CustomGrid>();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* place = scene.CreateGameObject("Place", &root->transform());
        place->transform().SetLocalPosition(engine::Vec3(0.f, 0.f, 1.2f * static_cast<float>(i)));
        places->gridPoints.push_back(GridPoint{});
        places->gridPoints.back().PointTransform = &place->transform();
    }
    auto* minions = root->AddComponent<RoomMinions>();
    minions->playerStorageSO = &storage;
    minions->minionStorageSO = minionStorage;
    minions->parentRoom = &room;
    minions->Mining = mining;
    minions->minionSpawnPoint = &root->transform();
    minions->waitZoneGrid = places;
    minions->ResourcesGrid = shelf;
    scene.EndBatch();
    return minions;
}

}  // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "helix-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dataDir = pattern;

    CommandLine options;
    options.headless = true;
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
    PlayerStorage& storage = session->Assets().playerStorage;
    engine::Scene& scene = session->World();

    // The record exists from the game's start; the rooms read it on PlayerLoadedAction, a few
    // frames later.
    bool addedMinions = false;
    bool addedNavigation = false;
    while (session->Time() < 20.0) {
        session->Frame();
        PlayerData* data = storage.ConcretePlayerData();
        if (!data)
            continue;
        UnlockEverything(*data);
        data->Inventory.AddResource(ResourceType::Money, 1000000);
        if (scene.FindObjectsOfType<RoomMinions>(true).empty()) {
            auto* minionStorage =
                session->Assets().Registry().FindAsset<MinionStorage>("MinionStorage");
            for (Laboratory* lab : scene.FindObjectsOfType<Laboratory>(true))
                addedMinions |=
                    GiveMinions(scene, *lab, lab->mining, storage, minionStorage) != nullptr;
            for (Science* sci : scene.FindObjectsOfType<Science>(true))
                addedMinions |=
                    GiveMinions(scene, *sci, sci->mining, storage, minionStorage) != nullptr;
        }
        if (!scene.FindObjectOfType<HubNavigation>(true)) {
            if (Hub* hub = scene.FindObjectOfType<Hub>(true)) {
                scene.BeginBatch();
                auto* navigation = hub->gameObject().AddComponent<HubNavigation>();
                navigation->rooms = scene.FindObjectsOfType<Room>(true);
                scene.EndBatch();
                addedNavigation = true;
            }
        }
        break;
    }
    while (session->Time() < kWarmUpSeconds)
        session->Frame();

    std::vector<RoomMinions*> managers = scene.FindObjectsOfType<RoomMinions>(true);
    // Rooms that read the record before it was opened up read it again (and drop in).
    for (Room* room : scene.FindObjectsOfType<Room>(true)) {
        if (!room->IsUnlocked())
            room->Load();
    }
    for (RoomMinions* m : managers) {
        // The minions were hired after the record was read: load as PlayerLoadedAction would.
        m->Load();
    }
    for (int i = 0; i < 60 * 20; ++i)
        session->Frame();
    std::vector<Minion*> minions;
    std::vector<ResourcesGrid*> shelves;
    for (RoomMinions* m : managers) {
        minions.insert(minions.end(), m->minions.begin(), m->minions.end());
        if (m->ResourcesGrid)
            shelves.push_back(m->ResourcesGrid);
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

    std::vector<double> frameUs;
    frameUs.reserve(kMeasuredFrames);
    int working = 0;
    int delivered = 0;
    const auto wall0 = Clk::now();
    for (int i = 0; i < kMeasuredFrames; ++i) {
        for (ResourcesGrid* shelf : shelves) {
            if (!shelf->CanLoad() &&
                shelf->GridPairs().size() == static_cast<size_t>(shelf->Size())) {
                delivered += shelf->Size();
                shelf->PickUp();
            }
        }
        auto t0 = Clk::now();
        session->Frame();
        frameUs.push_back(std::chrono::duration<double, std::micro>(Clk::now() - t0).count());
        for (Minion* m : minions)
            working += (m->stateMachine && m->stateMachine->CurrentState == m->WorkState.get());
    }
    const double wallSeconds = std::chrono::duration<double>(Clk::now() - wall0).count();
    const double gameSeconds = kMeasuredFrames * static_cast<double>(GameSession::kStep);

    const double median = Percentile(frameUs, 0.5);
    std::printf("hub frame cost, real content, %zu rooms, %zu minions%s%s\n",
                scene.FindObjectsOfType<Room>(true).size(), minions.size(),
                addedMinions ? " (minion managers added by the bench: none in the content)" : "",
                addedNavigation ? " (HubNavigation added by the bench: none in the content)" : "");
    int unlocked = 0;
    for (Room* room : scene.FindObjectsOfType<Room>(true))
        unlocked += room->IsUnlocked() ? 1 : 0;
    std::printf("  rooms unlocked %d\n", unlocked);
    std::printf(
        "  frames measured %d, minions working %.0f%% of minion-frames, units delivered %d\n",
        kMeasuredFrames,
        minions.empty() ? 0.0
                        : 100.0 * working / (static_cast<double>(minions.size()) * kMeasuredFrames),
        delivered);
    std::printf("  frame median %.1f us   p99 %.1f us   max %.1f us   (goal: median <= %.0f us)\n",
                median, Percentile(frameUs, 0.99), Percentile(frameUs, 1.0), kFrameBudgetUs);
    std::printf("  %.0f x faster than real time\n", gameSeconds / wallSeconds);
    std::printf("  navigation mesh build: median %.2f ms   p99 %.2f ms   (%d polygons)\n",
                Percentile(buildMs, 0.5), Percentile(buildMs, 0.99), world->Mesh().PolygonCount());
    std::printf("  resident memory now %.1f MB, peak %.1f MB\n", StatusMb("VmRSS"),
                StatusMb("VmHWM"));

    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
