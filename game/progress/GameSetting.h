#pragma once

#include <string>

// The player's switches for music, sound effects and vibration; applied to the sound and
// vibration services when the record is loaded.
class GameSetting {
public:
    bool IsMusicOn = true;
    bool IsSoundOn = true;
    bool IsVibrationOn = true;

    void SetSoundStatus(bool on) { IsSoundOn = on; }
    void SetMusicStatus(bool on) { IsMusicOn = on; }
    void SetVibrationStatus(bool on) { IsVibrationOn = on; }
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
