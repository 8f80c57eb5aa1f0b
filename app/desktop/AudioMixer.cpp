/*
 * Turns playing sources into sound through a list of voices that two threads share under one
 * mutex. Play finds or creates a source's voice and points it at sample data, Sync refreshes the
 * voice's settings, and Mix advances each audible voice through its samples while adding it to the
 * output. Sample data is prepared once per clip and then shared by the voices that play it.
 */
#include "app/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/ClipSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

// The rate is at least 1 because Settle divides by it.
AudioMixer::AudioMixer(int deviceRate) : rate(std::max(deviceRate, 1)) {
    voices.reserve(kMaxVoices);
}

// Runs without the mutex, so that synthesising a long clip does not hold up Mix. The cache is
// therefore unguarded, and Play must stay on one thread.
std::shared_ptr<const AudioMixer::Samples> AudioMixer::SamplesOf(
    const engine::AudioSource& source) {
    if (!source.clip)
        return nullptr;
    auto& cached = samplesOf[source.clip.get()];
    if (!cached) {
        auto made = std::make_shared<Samples>();
        made->clip = source.clip;
        if (source.clip->samples().empty()) {
            made->made = ClipSynth::Make(source.clip->name(), source.clip->length(), rate);
            made->rate = rate;
            // Points into the heap object itself, which stays put when the shared pointer is moved
            // into the cache.
            made->data = &made->made;
        } else {
            made->rate = source.clip->sampleRate();
            made->data = &source.clip->samples();
        }
        cached = std::move(made);
    }
    return cached;
}

AudioMixer::Voice* AudioMixer::Find(const engine::AudioSource& source) {
    for (Voice& v : voices) {
        if (v.source == &source)
            return &v;
    }
    return nullptr;
}

// The caller holds the mutex. It reads through the source pointer, so a source must be stopped
// before it is destroyed.
void AudioMixer::Settle(Voice& v) const {
    const engine::AudioSource& s = *v.source;
    v.gain = s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f);
    v.loop = s.loop;
    const int clipRate = v.samples && v.samples->rate > 0 ? v.samples->rate : rate;
    // A 24000 Hz clip on a 48000 Hz device at pitch 1 steps 0.5 samples per frame. A negative
    // pitch becomes 0, and Mix then leaves the voice where it stands.
    v.step = static_cast<double>(clipRate) / rate * std::max(0.f, s.pitch());
}

// Playing a source that already has a voice restarts that voice instead of adding a second one,
// and it keeps its place in the age order.
void AudioMixer::Play(const engine::AudioSource& source) {
    std::shared_ptr<const Samples> samples = SamplesOf(source);
    std::lock_guard lock(mutex);
    Voice* v = Find(source);
    if (!v) {
        if (voices.size() >= kMaxVoices) {
            // The oldest voice makes room.
            voices.erase(voices.begin());
        }
        voices.emplace_back();
        v = &voices.back();
        v->source = &source;
    }
    v->samples = std::move(samples);
    // The source's time is in seconds: 0.5 s into a 48000 Hz clip is position 24000.
    v->position = std::max(0.0, static_cast<double>(source.time()));
    if (v->samples)
        v->position *= v->samples->rate;
    v->paused = false;
    v->done = false;
    Settle(*v);
}

void AudioMixer::Pause(const engine::AudioSource& source) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(source))
        v->paused = true;
}

void AudioMixer::Resume(const engine::AudioSource& source) {
    std::lock_guard lock(mutex);
    if (Voice* v = Find(source))
        v->paused = false;
}

void AudioMixer::Stop(const engine::AudioSource& source) {
    std::lock_guard lock(mutex);
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [&](const Voice& v) { return v.source == &source; }),
                 voices.end());
}

void AudioMixer::Sync() {
    std::lock_guard lock(mutex);
    // A voice that ran out stays until its source reports the stop.
    for (Voice& v : voices)
        Settle(v);
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.f);
    std::lock_guard lock(mutex);
    for (Voice& v : voices) {
        if (v.paused || v.done || !v.samples || v.gain <= 0.f || v.step <= 0.0)
            continue;
        const std::vector<float>& data = *v.samples->data;
        const double size = static_cast<double>(data.size());
        // Interpolation needs two neighbouring samples, and with a single one the wrap below would
        // divide by zero.
        if (size < 2.0) {
            v.done = true;
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            // Position stays below size - 1 so that at + 1 is a valid index. With 100 samples, a
            // looping voice at 99.5 wraps to 0.5.
            if (v.position >= size - 1.0) {
                if (!v.loop) {
                    v.done = true;
                    break;
                }
                v.position = std::fmod(v.position, size - 1.0);
            }
            // Linear interpolation: position 10.25 gives three quarters of sample 10 and one
            // quarter of sample 11.
            const size_t at = static_cast<size_t>(v.position);
            const float f = static_cast<float>(v.position - static_cast<double>(at));
            const float s = (data[at] + (data[at + 1] - data[at]) * f) * v.gain;
            out[i * 2] += s;
            out[i * 2 + 1] += s;
            v.position += v.step;
        }
    }
    // Many voices at once: bend the peaks back rather than clip them hard.
    for (int i = 0; i < frames * 2; ++i) {
        float s = out[i];
        out[i] = s > 1.f || s < -1.f ? std::tanh(s) : s;
    }
}

int AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(voices.size());
}
