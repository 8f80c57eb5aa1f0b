#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

// Makes the samples of a sound clip that comes without any: the game's clips are named and
// timed in content, and the window gives each a synthesised sound by its name, so that the
// sound service is heard without sound files. Words of the name pick the voice (see VoiceOf);
// any other name is a soft blip. Effects are shaped notes and filtered noise with envelopes,
// several voices and a little echo or reverb, starting and ending at silence. The two music
// voices are loops of several parts (pad, bass, arpeggio, tune, light percussion) whose end runs
// seamlessly into their start. Every clip is mono, `seconds` long, within [-1, 1], and is the
// same for the same name.
class ClipSynth {
public:
    enum class Voice {
        Melody,
        BattleMelody,
        Click,
        TokenTick,
        PayTick,
        PayComplete,
        Upgrade,
        RoomDrop,
        DoorSlide,
        PartOpen,
        DnaMined,
        Footstep,
        Credit,
        MinionHired,
        ShelfFilled,
        XpSparkle,
        LevelUp,
        PropLift,
        PropWhoosh,
        PropHit,
        RifleShot,
        RifleReload,
        BulletHit,
        AngelStrike,
        StormStrike,
        WolverineStrike,
        Death,
        Thanks,
        NeedSlots,
        LevelWon,
        LevelLost,
        PanelOpen,
        PanelClose,
        Refused,
        Blip,
    };

    static Voice VoiceOf(std::string_view name);
    // True for the voices that loop seamlessly (the music).
    static bool Loops(Voice voice);
    // The number of samples of a clip `seconds` long.
    static size_t Length(float seconds, int sampleRate);
    static std::vector<float> Make(std::string_view name, float seconds, int sampleRate);
    // The same samples as Make, handed to `sink` in blocks in order. A music loop is played
    // from its score a block at a time (a few passes over the loop, no whole-clip buffer).
    static void Render(std::string_view name, float seconds, int sampleRate,
                       const std::function<void(const float*, size_t)>& sink);
};
