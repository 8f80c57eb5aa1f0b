/*
 * Turns play, pause, resume and stop calls for audio sources into voices and sums those voices
 * into an interleaved stereo buffer. Play gets the clip's samples from one of two caches, filling
 * it on a miss, and only then takes the mutex to place the voice. Sync refreshes voice settings
 * under the same mutex, and Mix moves positions on and marks voices that ran out. Made samples
 * pass between threads through their ready flag, so they must not change once it is set. The
 * caches and maker list have no lock and must stay on one thread.
 */
#include "app/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/ClipSynth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

// The rate is kept at 1 or more because it is a divisor here and in Settle. At 48000 the release
// is exp(-1/9600), about 0.999896 per frame.
AudioMixer::AudioMixer(int deviceRate)
    : rate(std::max(deviceRate, 1)),
      // The limiter's gap to full gain shrinks by e every 0.2 s.
      release(std::exp(-1.f / (0.2f * static_cast<float>(rate)))) {
    voices.reserve(kMaxVoices);
}

bool AudioMixer::MadeAsLoop(const engine::AudioClip& clip) {
    return clip.samples().empty() && ClipSynth::Loops(ClipSynth::VoiceOf(clip.name()));
}

std::shared_ptr<const AudioMixer::Samples> AudioMixer::SamplesOf(
    const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!clip)
        return nullptr;
    const bool loop = MadeAsLoop(*clip);
    // Other clips are held for good, loops only weakly. An expired loop entry, whose key address
    // may by now belong to another clip, fails to lock and is made anew over the old entry.
    if (!loop) {
        if (auto it = samplesOf.find(clip.get()); it != samplesOf.end())
            return it->second;
    } else if (auto it = loopsOf.find(clip.get()); it != loopsOf.end()) {
        if (auto held = it->second.lock())
            return held;
    }
    auto made = std::make_shared<Samples>();
    made->clip = clip;
    if (!clip->samples().empty()) {
        made->rate = clip->sampleRate();
        made->own = &clip->samples();
        made->ready.store(true, std::memory_order_release);
    } else {
        made->rate = rate;
        if (!loop) {
            // Made on the calling thread, before Play takes the mutex, so the work does not hold
            // up Mix.
            MakeInto(*made, rate);
        } else if (holdLoops) {
            waiting.push_back(made);
        } else {
            StartMaking(made);
        }
    }
    if (loop)
        loopsOf[clip.get()] = made;
    else
        samplesOf[clip.get()] = made;
    return made;
}

// Static, so that a maker thread can run it without touching the mixer's own state.
void AudioMixer::MakeInto(Samples& samples, int rate) {
    const engine::AudioClip& clip = *samples.clip;
    samples.made.reserve(ClipSynth::Length(clip.length(), rate));
    ClipSynth::Render(clip.name(), clip.length(), rate, [&](const float* block, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            // Clamping comes first because a value beyond full scale would not fit sixteen bits:
            // 1.5 is stored as 32767, 0.5 as 16384.
            samples.made.push_back(static_cast<int16_t>(
                std::lround(std::clamp(block[i], -1.f, 1.f) * Samples::kMadeScale)));
        }
    });
    // Pairs with the acquire in Ready: whoever sees the flag set also sees every sample written
    // before it.
    samples.ready.store(true, std::memory_order_release);
}

void AudioMixer::StartMaking(std::shared_ptr<Samples> samples) {
    Maker& maker = makers.emplace_back();
    // This copy must come before the lambda below moves the pointer away.
    maker.samples = samples;
    // The thread holds the samples too, so a loop stopped while it is made is finished and then
    // let go.
    maker.thread = std::thread([samples = std::move(samples), r = rate] { MakeInto(*samples, r); });
}

void AudioMixer::WaitForLoops() {
    // A std::thread still joinable when destroyed ends the program, so each is joined before the
    // list is cleared. Loops held in `waiting` have no thread and are not waited for.
    for (Maker& maker : makers)
        maker.thread.join();
    makers.clear();
}

void AudioMixer::HoldLoops(bool hold) {
    holdLoops = hold;
    if (hold)
        return;
    for (auto& samples : waiting)
        StartMaking(std::move(samples));
    waiting.clear();
}

AudioMixer::~AudioMixer() {
    WaitForLoops();
}

void AudioMixer::Prepare(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (clip && !MadeAsLoop(*clip))
        SamplesOf(clip);
}

size_t AudioMixer::MadeSampleCount() const {
    size_t count = 0;
    for (const auto& [clip, samples] : samplesOf)
        count += samples->made.size();
    for (const auto& [clip, samples] : loopsOf) {
        // The size may be read only after Ready, since until then the maker thread is still
        // growing the vector.
        if (auto held = samples.lock(); held && held->Ready())
            count += held->made.size();
    }
    return count;
}

// The caller holds the mutex; the pointer is good only until a voice is erased.
AudioMixer::Voice* AudioMixer::Find(const engine::AudioSource& source) {
    for (Voice& v : voices) {
        if (v.source == &source)
            return &v;
    }
    return nullptr;
}

// Reads through the voice's source pointer, so a source must outlive its voice. A 22050 clip on a
// 44100 device at pitch 1 gets step 0.5; a negative pitch gives 0, which Mix skips.
void AudioMixer::Settle(Voice& v) const {
    const engine::AudioSource& s = *v.source;
    v.gain = s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f);
    v.loop = s.loop;
    const int clipRate = v.samples && v.samples->rate > 0 ? v.samples->rate : rate;
    v.step = static_cast<double>(clipRate) / rate * std::max(0.f, s.pitch());
}

void AudioMixer::Play(const engine::AudioSource& source) {
    std::shared_ptr<const Samples> samples = SamplesOf(source.clip);
    std::lock_guard lock(mutex);
    Voice* v = Find(source);
    if (!v) {
        if (voices.size() >= kMaxVoices) {
            // The quietest voice makes room: one that ran out or waits paused before any that
            // sounds, then the lowest gain, the oldest among equals.
            auto loudness = [](const Voice& voice) {
                return voice.done || voice.paused || !voice.samples ? -1.f : voice.gain;
            };
            auto quietest = voices.begin();
            for (auto it = voices.begin(); it != voices.end(); ++it) {
                // The strict comparison keeps the earlier of equals: with gains 0.5, 0.2 and 0.2
                // the second voice goes. A running voice at gain 0 still outranks a paused one at
                // -1.
                if (loudness(*it) < loudness(*quietest))
                    quietest = it;
            }
            voices.erase(quietest);
        }
        voices.emplace_back();
        v = &voices.back();
        v->source = &source;
    }
    v->samples = std::move(samples);
    // Seconds become clip samples: 1.5 s at 22050 is position 33075.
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
    for (auto it = makers.begin(); it != makers.end();) {
        if (it->samples->Ready()) {
            it->thread.join();
            it = makers.erase(it);
        } else {
            ++it;
        }
    }
    std::lock_guard lock(mutex);
    // A voice that ran out stays until its source reports the stop.
    for (Voice& v : voices)
        Settle(v);
}

template <typename Sample>
bool AudioMixer::Add(Voice& v, const Sample* data, size_t count, float scale, float* out,
                     int frames) {
    const double size = static_cast<double>(count);
    if (size < 2.0)
        return false;
    const float gain = v.gain * scale;
    for (int i = 0; i < frames; ++i) {
        // Interpolation reads the sample after the position too, so the last sample serves only as
        // a right neighbour. In a loop of 5 samples, position 5.5 wraps to 1.5.
        if (v.position >= size - 1.0) {
            if (!v.loop)
                return false;
            v.position = std::fmod(v.position, size - 1.0);
        }
        const size_t at = static_cast<size_t>(v.position);
        const float f = static_cast<float>(v.position - static_cast<double>(at));
        const float a = static_cast<float>(data[at]), b = static_cast<float>(data[at + 1]);
        const float s = (a + (b - a) * f) * gain;
        out[i * 2] += s;
        out[i * 2 + 1] += s;
        v.position += v.step;
    }
    return true;
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.f);
    std::lock_guard lock(mutex);
    for (Voice& v : voices) {
        // A skipped voice keeps its position, so a loop begins at its set start once ready and a
        // muted voice goes on from where it fell silent.
        if (v.paused || v.done || !v.samples || !v.samples->Ready() || v.gain <= 0.f ||
            v.step <= 0.0)
            continue;
        const Samples& samples = *v.samples;
        const bool more = samples.own
                              ? Add(v, samples.own->data(), samples.own->size(), 1.f, out, frames)
                              : Add(v, samples.made.data(), samples.made.size(),
                                    1.f / Samples::kMadeScale, out, frames);
        v.done = !more;
    }
    // The master volume, ramped over the buffer so that a change makes no click.
    const float master = std::clamp(masterVolume, 0.f, 1.f);
    const float masterStep =
        frames > 0 ? (master - masterApplied) / static_cast<float>(frames) : 0.f;
    for (int i = 0; i < frames; ++i) {
        masterApplied += masterStep;
        out[i * 2] *= masterApplied;
        out[i * 2 + 1] *= masterApplied;
    }
    masterApplied = master;
    // The limiter: down at once to keep a peak under the ceiling, back up slowly.
    for (int i = 0; i < frames; ++i) {
        float& left = out[i * 2];
        float& right = out[i * 2 + 1];
        const float peak = std::max(std::abs(left), std::abs(right));
        // Recovery comes before the check, so the gain applied already fits this frame. A peak of
        // 1.8 brings the gain to 0.5; both channels share it, which keeps their balance.
        limiterGain = 1.f - (1.f - limiterGain) * release;
        if (peak * limiterGain > kCeiling)
            limiterGain = kCeiling / peak;
        left *= limiterGain;
        right *= limiterGain;
    }
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex);
    masterVolume = volume;
}

// Paused and finished voices count too, until they are stopped or displaced.
int AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(voices.size());
}
