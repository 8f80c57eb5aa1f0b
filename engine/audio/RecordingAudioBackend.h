#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing and writes down every call it gets, with the real time of the frame.
class RecordingAudioBackend : public AudioBackend {
public:
    enum class Kind : uint8_t { Play, Pause, Resume, Stop };
    struct Call {
        Kind kind;
        const AudioSource* source;
        std::string clip;  // the source's clip name at the time ("" without a clip)
        double time;       // Clock::unscaledTime
    };

    void Play(const AudioSource& source) override { Record(Kind::Play, source); }
    void Pause(const AudioSource& source) override { Record(Kind::Pause, source); }
    void Resume(const AudioSource& source) override { Record(Kind::Resume, source); }
    void Stop(const AudioSource& source) override { Record(Kind::Stop, source); }

    const std::vector<Call>& Calls() const { return calls; }
    int Count(Kind kind) const;
    void Clear() { calls.clear(); }

private:
    void Record(Kind kind, const AudioSource& source);
    std::vector<Call> calls;
};

}  // namespace engine
