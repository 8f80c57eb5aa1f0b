#pragma once

class PlayerStorage;

// Changes the player's switches while the game runs (the settings panel calls it): each call
// writes the record's GameSetting and applies it at once. Music off silences the music, sound
// off every other sound, vibration off a vibration under way; on again lets them play (the
// music comes back by itself). Nothing without a loaded record.
class GameSettingController {
public:
    static void SetMusic(PlayerStorage& storage, bool on);
    static void SetSound(PlayerStorage& storage, bool on);
    static void SetVibration(PlayerStorage& storage, bool on);
};
