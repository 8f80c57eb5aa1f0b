#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/progress/PlayerData.h"

class GameStorage;
namespace engine {
class SettingsStore;
}

// Holds the current save record for the whole run and moves it between memory and the settings
// store; owns the experience rule. Whoever builds the game sets settingsStore and gameStorageSO.
//
// A stored document that cannot be read cleanly is never lost: before anything else happens its
// text is copied under "<key>.damaged-N" (the first N not yet used) and the store is saved, one
// error is logged, and the game goes on with what could be read. A member of the record that had
// a fault is taken from the store's backup when the backup holds a sound record (a new record's
// when it does not). The same copy is kept when values out of range had to be mended. The
// original key is replaced only by the next SavePlayer, in the same atomic write that keeps the
// copy.
class PlayerStorage {
public:
    // Level-ups one AddXP call performs at most; XP beyond them stays on the hero, whose next
    // AddXP levels up further.
    static constexpr int MaxLevelUpsPerCall = 1000;

    // Raised by every SavePlayer that writes, with whether the record reached the disk.
    inline static engine::StaticEvent<bool> SavedAction;

    engine::SettingsStore* settingsStore = nullptr;
    GameStorage* gameStorageSO = nullptr;
    std::string playerPrefsSaveString = "_playerSave_template";
    // Runs on every record LoadPlayer ends with (read, partly read or new), before anything
    // else sees it: layers that know more than the save mend the values only they can judge
    // (the battle worlds, for one). Null: the record is taken as read.
    std::function<void(PlayerData&)> mendLoadedRecord;
    // Runs next: brings values out of range back to the nearest sound one, logging one warning
    // for each, and returns how many it mended (the original document is then kept as for
    // damage). Null: nothing is checked.
    std::function<int(PlayerData&)> mendOutOfRange;
    // Set by LoadPlayer when the record or the store was damaged: what the game tells the player
    // once ("Your save was damaged; progress restored from ..."). Empty otherwise.
    std::string damageNotice;

    PlayerData* ConcretePlayerData() const { return concretePlayerData.get(); }
    // Replaces the record (null: none). Only at start-up: components keep references into it.
    void SetConcretePlayerData(std::unique_ptr<PlayerData> data) {
        concretePlayerData = std::move(data);
    }

    // Reads the record from the settings store, or creates a new one with 25 money; then
    // mendLoadedRecord and ApplyPlayerSettings().
    void LoadPlayer();
    // Writes the record as compact JSON under playerPrefsSaveString and saves the store to disk.
    // Nothing without a record. A document byte for byte the one the last save wrote is not
    // written again (and raises nothing). Returns whether the record is on the disk.
    bool SavePlayer();
    // Adds experience, levelling the hero up as often as the requirements allow.
    void AddXP(int32_t xp);
    // Copies the record's switches to the sound and vibration services.
    void ApplyPlayerSettings();

private:
    std::string NextBackupKey() const;
    // Reads the stored text; the record made of it, what came from the backup noted in
    // restoredFrom. False when the text had problems.
    bool ReadStored(const std::string& text, std::string& restoredFrom);
    void FinishLoad();

    std::unique_ptr<PlayerData> concretePlayerData;
    bool lastReadDamaged = false;
    // The document the last SavePlayer wrote to the disk, while that write stands.
    std::string writtenDocument;
    bool written = false;
};
