/*
 * Loads the save record through an injected settings store, keeps it in memory for the game to
 * change, and writes it back as one document. Loading turns the stored text into a record, mends
 * it, and only then works out the player's notice and applies the sound and vibration switches. A
 * text that doesn't parse cleanly is first copied under a spare key, then patched member by member
 * from the store's backup. Saving compares against the last document written, so that state must
 * change only with a save's outcome.
 */
#include "game/progress/PlayerStorage.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/GameStorage.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/SoundsStorage.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerDataJson.h"
#include "game/progress/SaturatingMath.h"

namespace {

std::unique_ptr<PlayerData> NewRecord() {
    auto data = std::make_unique<PlayerData>();
    data->Inventory.AddResource(ResourceType::Money, 25);
    return data;
}

}  // namespace

// Probes from 1 upwards, so with copies 1 and 2 present the result ends in 3. The key isn't
// reserved: a caller must Set it before asking again, or it gets the same one.
std::string PlayerStorage::NextBackupKey() const {
    for (int n = 1;; ++n) {
        std::string candidate = playerPrefsSaveString + ".damaged-" + std::to_string(n);
        if (!settingsStore->Has(candidate))
            return candidate;
    }
}

void PlayerStorage::LoadPlayer() {
    damageNotice.clear();
    if (!settingsStore) {
        engine::Log::Error("PlayerStorage has no settings store: starting a new record");
        concretePlayerData = NewRecord();
        FinishLoad();
        return;
    }
    const std::string text = settingsStore->Get(playerPrefsSaveString, "");
    const std::vector<std::string>& restoredKeys = settingsStore->RestoredKeys();
    std::string restoredFrom;
    // The store itself may already have put this key back from its backup. The text can then parse
    // cleanly, yet the player still has to be told.
    if (std::find(restoredKeys.begin(), restoredKeys.end(), playerPrefsSaveString) !=
        restoredKeys.end()) {
        restoredFrom = settingsStore->BackupPath().filename().string();
    }
    bool keepOriginal = false;
    if (text.empty())
        concretePlayerData = NewRecord();
    else
        keepOriginal = !ReadStored(text, restoredFrom);

    if (concretePlayerData && mendLoadedRecord)
        mendLoadedRecord(*concretePlayerData);
    // mendOutOfRange stands before the keepOriginal test on purpose: it must run even on a record
    // whose damaged text ReadStored has already copied. The later tests only prevent a second
    // copy.
    if (concretePlayerData && mendOutOfRange && mendOutOfRange(*concretePlayerData) > 0 &&
        !keepOriginal && !text.empty()) {
        keepOriginal = true;
        std::string backupKey = NextBackupKey();
        settingsStore->Set(backupKey, text);
        const bool saved = settingsStore->Save();
        engine::Log::Warning("Save record \"" + playerPrefsSaveString + "\" in " +
                             settingsStore->FilePath().string() +
                             " had values out of range; its text is kept under \"" + backupKey +
                             "\"" +
                             (saved ? "" : " (in memory only: the store could not be saved)"));
    }

    const bool storeDamaged = !settingsStore->DamagedCopy().empty() || !restoredKeys.empty();
    // A named backup file takes precedence over the general wording. Values merely out of range
    // set keepOriginal but leave lastReadDamaged false, so on their own they give the player no
    // notice.
    if (!restoredFrom.empty()) {
        damageNotice = "Your save was damaged; progress restored from " + restoredFrom;
    } else if (storeDamaged || (keepOriginal && lastReadDamaged)) {
        damageNotice = "Your save was damaged; progress restored from what could be read";
    }
    if (!damageNotice.empty())
        engine::Log::Warning(damageNotice);
    ApplyPlayerSettings();
}

bool PlayerStorage::ReadStored(const std::string& text, std::string& restoredFrom) {
    lastReadDamaged = false;
    PlayerDataParseResult result = PlayerDataJson::Parse(text);
    if (result.Clean()) {
        concretePlayerData = std::move(result.data);
        return true;
    }
    lastReadDamaged = true;

    // Keep the text as it was, on disk, before the game goes on.
    std::string backupKey = NextBackupKey();
    settingsStore->Set(backupKey, text);
    bool saved = settingsStore->Save();

    // front() needs at least one entry, so Parse must report a problem whenever its result isn't
    // clean, including when data is null.
    std::string message = "Save record \"" + playerPrefsSaveString + "\" in " +
                          settingsStore->FilePath().string() +
                          " is damaged: " + result.problems.front();
    if (result.problems.size() > 1) {
        message += " (and " + std::to_string(result.problems.size() - 1) + " more problem" +
                   (result.problems.size() > 2 ? "s" : "") + ")";
    }
    message += "; its text is kept under \"" + backupKey + "\"";
    if (!saved)
        message += " (in memory only: the store could not be saved)";

    // The backup's record, when it is sound, stands in for what was lost.
    std::unique_ptr<PlayerData> backup;
    if (const std::string* backupText = settingsStore->FindInBackup(playerPrefsSaveString)) {
        // A backup with identical text would have the same faults, so it isn't parsed again. One
        // that differs counts only if it is wholly clean.
        if (*backupText != text) {
            PlayerDataParseResult fromBackup = PlayerDataJson::Parse(*backupText);
            if (fromBackup.Clean())
                backup = std::move(fromBackup.data);
        }
    }
    const std::string backupName = settingsStore->BackupPath().filename().string();
    if (result.data) {
        concretePlayerData = std::move(result.data);
        std::string taken;
        for (int i = 0; backup && i < PlayerDataJson::MemberCount; ++i) {
            // With damagedMembers 0b101, members 0 and 2 are taken from the backup and the other
            // seven stay as read. Without a backup the loop doesn't run, and damaged members keep
            // the defaults Parse gave them.
            if (!(result.damagedMembers & (1u << i)))
                continue;
            PlayerDataJson::TakeMember(*concretePlayerData, *backup, i);
            taken += (taken.empty() ? "" : ", ") + std::string(PlayerDataJson::MemberName(i));
        }
        // restoredFrom is set only if something was really taken; otherwise the value LoadPlayer
        // passed in stands.
        if (!taken.empty()) {
            message += "; took " + taken + " from the backup " + backupName;
            restoredFrom = backupName;
        }
        message += "; continuing with what could be read";
    } else if (backup) {
        message += "; continuing with the record of the backup " + backupName;
        concretePlayerData = std::move(backup);
        restoredFrom = backupName;
    } else {
        message += "; starting a new record";
        concretePlayerData = NewRecord();
    }
    engine::Log::Error(message);
    return false;
}

// Ends a load that had no store. LoadPlayer's main path does these two steps itself, with the
// range check between them.
void PlayerStorage::FinishLoad() {
    if (concretePlayerData && mendLoadedRecord)
        mendLoadedRecord(*concretePlayerData);
    ApplyPlayerSettings();
}

bool PlayerStorage::SavePlayer() {
    if (!concretePlayerData)
        return false;
    // Listeners hear false here although no write was tried, whereas a missing record returns
    // without raising the event.
    if (!settingsStore) {
        engine::Log::Error("PlayerStorage has no settings store: the record is not saved");
        SavedAction.Invoke(false);
        return false;
    }
    std::string document = PlayerDataJson::ToJson(*concretePlayerData);
    // Quitting saves up to three times in a row (quit, disable, destroy), each write with its
    // flushes: the document the disk holds already is not written again.
    if (written && document == writtenDocument)
        return true;
    settingsStore->Set(playerPrefsSaveString, document);
    bool saved = settingsStore->Save();
    // A failed save clears the flag, so the next call writes again even if the document is
    // unchanged.
    written = saved;
    if (saved)
        writtenDocument = std::move(document);
    SavedAction.Invoke(saved);
    return saved;
}

void PlayerStorage::AddXP(int32_t xp) {
    if (!concretePlayerData)
        return;
    HeroData& hero = concretePlayerData->HeroData;
    if (!gameStorageSO) {
        engine::Log::Error("PlayerStorage has no game storage: XP added without level-ups");
        // The XP piles up on the hero. A later call with game storage finds the gap at or below
        // zero and makes up the levels.
        hero.AddXP(xp);
        return;
    }
    const Balance& balance = gameStorageSO->GameParameters().Balance;
    int64_t rest = xp;
    for (int levelUps = 0;; ++levelUps) {
        int32_t need = balance.GetNeedXPForLevel(hero.Level);
        if (need <= 0) {
            // The loader refuses such curves; never loop on one that slipped through.
            engine::Log::Error("Balance: XP requirement " + std::to_string(need) +
                               " for hero level " + std::to_string(hero.Level + 1) +
                               "; XP added without level-up");
            break;
        }
        // Worked in 64 bits because need minus XP can leave the 32-bit range. A gap of zero or
        // less means the hero already holds enough XP and levels up whatever rest is.
        int64_t gap = int64_t(need) - hero.XP;
        if (gap > 0 && rest < gap)
            break;
        if (levelUps == MaxLevelUpsPerCall)
            break;
        hero.AddLevel(1);
        // With 30 XP, a need of 100 and 250 gained, the gap is 70 and rest becomes 180. The sum
        // holds only if AddLevel leaves hero.XP at 0. A negative gap raises rest, which carries
        // the surplus over: 120 XP against 100 adds 20.
        rest -= gap;
        // Played for the first level-up only, so a gain of many levels sounds once.
        if (levelUps == 0)
            SoundsStorage::SomeSoundPlay(SoundType::HeroLevelUp);
    }
    // Carried surplus can push rest beyond 32 bits, so it is clamped before the narrowing cast.
    hero.AddXP(int32_t(std::clamp<int64_t>(rest, INT32_MIN, INT32_MAX)));
    if (xp > 0)
        SoundsStorage::SomeSoundPlay(SoundType::XpGained);
}

void PlayerStorage::ApplyPlayerSettings() {
    if (!concretePlayerData)
        return;
    const GameSetting& settings = concretePlayerData->GameSetting;
    SoundManager::CanPlayMusic = settings.IsMusicOn;
    SoundManager::CanPlaySounds = settings.IsSoundOn;
    VibrationController::CanVibration = settings.IsVibrationOn;
}
