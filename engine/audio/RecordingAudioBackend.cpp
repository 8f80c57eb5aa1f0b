/*
 * Logs each backend call as an entry with its own copy of the clip name.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Clock.h"

namespace engine {

int RecordingAudioBackend::Count(Kind kind) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [kind](const Call& c) { return c.kind == kind; }));
}

void RecordingAudioBackend::Record(Kind kind, const AudioSource& source) {
    // The source is kept as a bare address and may be gone by the time the entry is read.
    calls.push_back(
        {kind, &source, source.clip ? source.clip->name() : std::string(), Clock::unscaledTime});
}

}  // namespace engine
