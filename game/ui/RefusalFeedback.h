#pragma once

#include "engine/math/Vec.h"

namespace engine {
class Text;
}
class PlayerStorage;

// What a press that is turned down shows and plays: the refused price shakes sideways, a short
// "no" sound plays and the phone buzzes like any press. Also the colour a price that cannot be
// paid is written in.
class RefusalFeedback {
public:
    static constexpr float ShakeSeconds = 0.35f;
    // The sideways reach of the shake, in canvas units.
    static constexpr float ShakeStrength = 14.f;

    // Shakes `price` (when it has a rect; a shake still running ends first, so the label comes
    // back to its place), asks the sound service for SoundType::Refused and vibrates 15 ms.
    static void Play(engine::Text* price);
    // The game's warning colour (the configuration's ColorWarrning), or `fallback` when the
    // storage has no configuration.
    static engine::Color WarningColor(const PlayerStorage* storage, engine::Color fallback);
};
