#pragma once

#include <string_view>
#include <vector>

// Makes the samples of a sound clip that comes without any: the game's clips are named and
// timed in content, and the window gives each a short synthesised sound by its name, so that
// the sound service is heard without sound files. A name's words pick the voice: "click",
// "collect", "spend", "upgrade", "build" / "drop", "mining", "refused" / "denied", "melody" /
// "music"; any other name a soft blip. Every clip is mono, `seconds` long, within [-1, 1], starts
// and ends at silence, and is the same for the same name.
class ClipSynth {
public:
    enum class Voice { Click, Collect, Spend, Upgrade, Building, Mining, Refused, Melody, Blip };

    static Voice VoiceOf(std::string_view name);
    static std::vector<float> Make(std::string_view name, float seconds, int sampleRate);
};
