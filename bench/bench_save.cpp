// Save and load costs of a late-game record: the document round trip, the durable write of the
// settings store, and what quitting the game costs (the record saved on quit, disable and
// destroy, in a row).
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/storage/SettingsStore.h"
#include "game/progress/PlayerDataJson.h"
#include "game/progress/PlayerStorage.h"

namespace {

// 5 rooms of 10 parts, 4 mutants, 5 minion records, 40 tutorial steps, payments in progress.
std::unique_ptr<PlayerData> LateGameRecord() {
    auto data = std::make_unique<PlayerData>();
    data->HeroData.Level = 27;
    data->HeroData.XP = 3120;
    for (int i = 0; i < 14; ++i)
        data->BattleZone.Add();
    data->BattleZone.SetWorld(WorldType::World_02);
    data->Inventory.AddResource(ResourceType::Money, 48210);
    data->Inventory.AddResource(ResourceType::DNA, 9312);
    for (int r = 0; r < 5; ++r) {
        RoomData& room = data->Rooms.GetRoomData(RoomType(r));
        room.SetRoomState(RoomState::Unlocked);
        room.AddLevel(r);
        // Amounts grow with the index: the five rooms get 0, 120, 240, 360 and 480, so the first
        // is given a zero amount.
        room.GetCollectedResource(ResourceType::Money).Add(120 * r);
        for (int p = 0; p < 10; ++p) {
            RoomPartData& part = room.GetRoomPart(p);
            // Parts 0 to 7 are unlocked, 8 and 9 locked; the locked ones are still given money
            // below (280 and 315).
            part.SetPartState(p < 8 ? RoomState::Unlocked : RoomState::Locked);
            part.GetCollectedResource(ResourceType::Money).Add(35 * p);
            // Parts 0, 3, 6 and 9 get DNA (0, 21, 42 and 63); the others are given money alone.
            if (p % 3 == 0)
                part.GetCollectedResource(ResourceType::DNA).Add(7 * p);
        }
    }
    for (int m = 0; m < 4; ++m) {
        MutantData& mutant = data->MutantsData.GetMutantData(MutantType(m));
        mutant.SetAvialableStatus(true);
        mutant.AddLevel(m + 2);
        mutant.GetCollectedResource(ResourceType::DNA).Add(40 * m);
    }
    for (int r = 0; r < 5; ++r) {
        MinionData& minions = data->MinionsData.GetMinionData(RoomType(r));
        minions.AddCount(2);
        minions.AddLevel(r);
        minions.GetCollectedResource(ResourceType::Money).Add(15 * r);
    }
    for (int t = 0; t < 4; ++t) {
        data->PlayerPropertiesValues.UpgradeProperty(PropertyType(t), 5 + t);
    }
    // Steps 0 to 35 are set as completed, 36 to 39 explicitly as not.
    for (int s = 0; s < 40; ++s)
        data->PlayerTutorial.SetCompletedStatus(s, s < 36);
    return data;
}

void BM_SerializeAndParse(benchmark::State& state) {
    // Built ahead of the loop, so the cost of filling the record stays out of the timing.
    auto data = LateGameRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        // Both results are local to the iteration, so freeing the string and the parsed record is
        // timed too.
        std::string json = PlayerDataJson::ToJson(*data);
        PlayerDataParseResult parsed = PlayerDataJson::Parse(json);
        // Makes the result count as used; otherwise the optimizer could drop work whose outcome
        // nobody reads.
        benchmark::DoNotOptimize(parsed.data.get());
        bytes = json.size();
    }
    state.counters["document_bytes"] = double(bytes);
}
BENCHMARK(BM_SerializeAndParse)->Unit(benchmark::kMicrosecond);

void BM_Serialize(benchmark::State& state) {
    auto data = LateGameRecord();
    for (auto _ : state) {
        std::string json = PlayerDataJson::ToJson(*data);
        benchmark::DoNotOptimize(json.data());
    }
}
BENCHMARK(BM_Serialize)->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& state) {
    // The temporary record dies at the end of this statement; the loop reads only the finished
    // string.
    const std::string json = PlayerDataJson::ToJson(*LateGameRecord());
    for (auto _ : state) {
        PlayerDataParseResult parsed = PlayerDataJson::Parse(json);
        benchmark::DoNotOptimize(parsed.data.get());
    }
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

// What SavePlayer costs on pause or quit: the document into the store, then the atomic,
// flushed write (temporary file, fsync, rename, directory fsync).
void BM_DurableSave(benchmark::State& state) {
    // mkdtemp overwrites the six X's in place, so it needs this writable string, and the path is
    // taken from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "helix-bench-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path dir = pattern;
    auto data = LateGameRecord();
    engine::SettingsStore store(dir);
    for (auto _ : state) {
        // Serializing is inside the timed loop, so the result covers building the document as well
        // as writing it.
        store.Set("_playerSave_template", PlayerDataJson::ToJson(*data));
        // SkipWithError does not leave the loop by itself, hence the break, which still reaches
        // the cleanup below.
        if (!store.Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    // With an error code, a failed cleanup does not throw; the outcome is ignored.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_DurableSave)->Unit(benchmark::kMicrosecond);

// What quitting costs: the game saves the record three times in a row (the quit notification,
// then the game manager's disable and destroy), after play changed it since the last save.
// Counts the writes that reached the disk per quit.
void BM_Quit(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "helix-bench-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path dir = pattern;
    engine::SettingsStore store(dir);
    PlayerStorage storage;
    storage.settingsStore = &store;
    storage.SetConcretePlayerData(LateGameRecord());
    long long writes = 0;
    auto counting = PlayerStorage::SavedAction.Subscribe([&writes](bool ok) { writes += ok; });
    long long quits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        storage.ConcretePlayerData()->Inventory.AddResource(ResourceType::Money, 1);
        state.ResumeTiming();
        bool saved = true;
        for (int call = 0; call < 3; ++call)
            saved &= storage.SavePlayer();
        if (!saved) {
            state.SkipWithError("save failed");
            break;
        }
        ++quits;
    }
    counting.Unsubscribe();
    state.counters["writes_per_quit"] =
        quits ? static_cast<double>(writes) / static_cast<double>(quits) : 0.0;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_Quit)->Unit(benchmark::kMicrosecond);

}  // namespace

// The BENCHMARK lines register their functions during static initialization, before this main runs
// them.
BENCHMARK_MAIN();
