/*
 * Each setter takes the same path: fetch the record, write the switch into its GameSetting, have
 * the storage apply the settings, and only then, when switching off, cut what is already playing
 * or vibrating. Switching on starts nothing here.
 */
#include "game/presentation/GameSettingController.h"

#include "game/presentation/SoundManager.h"
#include "game/presentation/SoundType.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"

void GameSettingController::SetMusic(PlayerStorage& storage, bool on) {
    PlayerData* record = storage.ConcretePlayerData();
    if (!record)
        return;
    record->GameSetting.SetMusicStatus(on);
    storage.ApplyPlayerSettings();
    // The new setting is applied before the stop is requested. With no listener the request is
    // skipped, but the switch is still changed.
    if (!on && SoundManager::StopSomeSoundNow.HasListeners())
        SoundManager::StopSomeSoundNow.Invoke(SoundType::MainMelody);
}

void GameSettingController::SetSound(PlayerStorage& storage, bool on) {
    PlayerData* record = storage.ConcretePlayerData();
    if (!record)
        return;
    record->GameSetting.SetSoundStatus(on);
    storage.ApplyPlayerSettings();
    if (!on && SoundManager::StopAllSoundWithoutMelodyNow.HasListeners())
        SoundManager::StopAllSoundWithoutMelodyNow.Invoke();
}

void GameSettingController::SetVibration(PlayerStorage& storage, bool on) {
    PlayerData* record = storage.ConcretePlayerData();
    if (!record)
        return;
    record->GameSetting.SetVibrationStatus(on);
    storage.ApplyPlayerSettings();
    if (!on)
        VibrationController::Cancel();
}
