/*
 * Decides after each frame whether the player record should be written: when the purchase count
 * changes, a level has ended or enough play time has passed. The three triggers share
 * SaveIfChanged, which compares the record's JSON with the text last written. Event handlers keep
 * that text and the level-end flag up to date between frames.
 */
#include "app/headless/SaveScheduler.h"

#include <algorithm>

#include "engine/storage/SettingsStore.h"
#include "game/combat/Level.h"
#include "game/frame/RoomState.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataJson.h"
#include "game/progress/PlayerStorage.h"

namespace {

// Widened before subtracting so that extreme values cannot overflow. With base 1, level 3 gives 2
// and level 0 gives 0.
int64_t Above(int32_t value, int32_t base) {
    return std::max<int64_t>(0, int64_t(value) - base);
}

int64_t Bought(RoomState state) {
    return state == RoomState::Locked ? 0 : 1;
}

}  // namespace

SaveScheduler::SaveScheduler(PlayerStorage& storage) : storage(storage) {
    // Only sets a flag; the save itself waits for AfterFrame.
    subscriptions.Add(Level::LevelFinish, [this] { levelEnded = true; });
    // Whatever wrote the record last (a pause, this scheduler) is what a change is measured by.
    subscriptions.Add(PlayerStorage::SavedAction, [this](bool ok) {
        if (!ok || !this->storage.settingsStore)
            return;
        if (const std::string* text =
                this->storage.settingsStore->Find(this->storage.playerPrefsSaveString)) {
            lastWritten = *text;
        }
    });
}

// The sum serves to notice a change, not as a price or score. Raising a room from level 1 to 2
// adds 1.
int64_t SaveScheduler::PurchaseCount(const PlayerData& data) {
    int64_t count = Above(data.BattleZone.TotalLevel, 1);
    for (const auto& room : data.Rooms.roomDatas) {
        count += Bought(room->RoomState) + Above(room->Level, 1);
        for (const auto& part : room->roomParts)
            count += Bought(part->PartState);
    }
    for (const auto& minion : data.MinionsData.minionDatas)
        count += Above(minion->MinionCount, 0) + Above(minion->MinionLevel, 1);
    for (const auto& mutant : data.MutantsData.mutantDatas)
        count += (mutant->Avialable ? 1 : 0) + Above(mutant->Level, 1);
    for (const auto& property : data.PlayerPropertiesValues.propertyValues)
        count += Above(property->Level, 1);
    return count;
}

void SaveScheduler::AfterFrame(double played) {
    const PlayerData* data = storage.ConcretePlayerData();
    if (!data) {
        // Forgets the baseline, so a record that appears later is not taken for a purchase.
        purchases = -1;
        return;
    }
    const int64_t now = PurchaseCount(*data);
    if (purchases < 0) {
        // The record as loaded is the baseline.
        purchases = now;
        if (lastWritten.empty())
            lastWritten = storage.settingsStore
                              ? storage.settingsStore->Get(storage.playerPrefsSaveString)
                              : std::string();
    } else if (now != purchases) {
        purchases = now;
        SaveIfChanged("purchase");
    }
    if (levelEnded) {
        levelEnded = false;
        SaveIfChanged("level-end");
    }
    sincePeriodic += played;
    // The tolerance absorbs rounding in the summed steps. Subtracting the interval carries the
    // rest over: 30.2 leaves 0.2.
    if (sincePeriodic + 1e-9 >= Interval) {
        sincePeriodic -= Interval;
        SaveIfChanged("periodic");
    }
}

void SaveScheduler::SaveIfChanged(const char* why) {
    const PlayerData* data = storage.ConcretePlayerData();
    if (!data || PlayerDataJson::ToJson(*data) == lastWritten)
        return;
    // Set just for the duration of SavePlayer, so code running during the save can ask Reason()
    // for the cause.
    reason = why;
    if (storage.SavePlayer())
        ++written;
    reason = nullptr;
}
