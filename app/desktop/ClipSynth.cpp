#include "app/desktop/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.f * kPi;

bool Has(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// A small repeatable hash of the name, so that collect_1 and collect_2 differ a little.
uint32_t Hash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

float Noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
}

float NoteHz(int semitonesFromA4) {
    return 440.f * std::pow(2.f, static_cast<float>(semitonesFromA4) / 12.f);
}

// A four-bar tune over a bass line, repeated to fill the clip; each bar is two seconds.
float Melody(float t, float seconds) {
    static constexpr std::array<int, 16> kTune = {3, 7, 10, 7, 5, 8, 12, 8,
                                                  0, 3, 7,  3, 2, 5, 10, 5};
    static constexpr std::array<int, 4> kBass = {-21, -16, -24, -14};
    constexpr float kBeat = 0.5f;
    int beat = static_cast<int>(t / kBeat);
    float inBeat = t - static_cast<float>(beat) * kBeat;
    int bar = (beat / 4) % 4;
    float lead = 0.f;
    {
        float hz = NoteHz(kTune[static_cast<size_t>(beat % 16)]);
        float env = std::exp(-inBeat * 5.f) * std::min(1.f, inBeat * 200.f);
        float phase = kTwoPi * hz * t;
        lead = (std::sin(phase) + 0.3f * std::sin(2.f * phase)) * env * 0.22f;
    }
    float bass = std::sin(kTwoPi * NoteHz(kBass[static_cast<size_t>(bar)]) * t) * 0.18f;
    // The loop's ends meet at silence.
    float edge = std::min({1.f, t / 0.05f, (seconds - t) / 0.05f});
    return (lead + bass) * std::max(0.f, edge);
}

}  // namespace

ClipSynth::Voice ClipSynth::VoiceOf(std::string_view name) {
    if (Has(name, "melody") || Has(name, "music"))
        return Voice::Melody;
    if (Has(name, "click"))
        return Voice::Click;
    if (Has(name, "collect"))
        return Voice::Collect;
    if (Has(name, "spend"))
        return Voice::Spend;
    if (Has(name, "upgrade"))
        return Voice::Upgrade;
    if (Has(name, "build") || Has(name, "drop"))
        return Voice::Building;
    if (Has(name, "mining"))
        return Voice::Mining;
    if (Has(name, "refused") || Has(name, "denied"))
        return Voice::Refused;
    return Voice::Blip;
}

std::vector<float> ClipSynth::Make(std::string_view name, float seconds, int sampleRate) {
    const size_t count =
        sampleRate > 0 && seconds > 0.f
            ? static_cast<size_t>(std::lround(static_cast<double>(seconds) * sampleRate))
            : 0;
    std::vector<float> out(count, 0.f);
    if (count == 0)
        return out;
    const Voice voice = VoiceOf(name);
    const uint32_t h = Hash(name);
    const float detune = 1.f + static_cast<float>(h % 7) * 0.03f;
    uint32_t noise = h | 1u;
    const float rate = static_cast<float>(sampleRate);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float k = t / seconds;  // 0..1 through the clip
        float hz = 0.f, amp = 0.f, v = 0.f;
        switch (voice) {
            case Voice::Click:
                hz = 1800.f;
                amp = std::exp(-t * 60.f) * 0.6f;
                v = std::sin(static_cast<float>(phase)) * amp + Noise(noise) * amp * 0.3f;
                break;
            case Voice::Collect:  // a rising chirp
                hz = (700.f + 900.f * k) * detune;
                amp = std::exp(-k * 3.f) * 0.5f;
                v = std::sin(static_cast<float>(phase)) * amp;
                break;
            case Voice::Spend:  // a falling chirp
                hz = (900.f - 450.f * k) * detune;
                amp = std::exp(-k * 3.f) * 0.45f;
                v = std::sin(static_cast<float>(phase)) * amp;
                break;
            case Voice::Upgrade: {  // a rising arpeggio
                static constexpr std::array<int, 4> kSteps = {0, 4, 7, 12};
                size_t step = std::min<size_t>(3, static_cast<size_t>(k * 4.f));
                hz = NoteHz(3 + kSteps[step]);
                float inStep = k * 4.f - static_cast<float>(step);
                amp = std::exp(-inStep * 2.5f) * 0.45f;
                v = (std::sin(static_cast<float>(phase)) +
                     0.25f * std::sin(3.f * static_cast<float>(phase))) *
                    amp;
                break;
            }
            case Voice::Building:  // a low thud with some grit
                hz = 110.f - 50.f * k;
                amp = std::exp(-k * 6.f) * 0.7f;
                v = std::sin(static_cast<float>(phase)) * amp + Noise(noise) * amp * 0.25f;
                break;
            case Voice::Mining: {  // a buzzing hum, pulsing four times a second
                hz = 220.f;
                float pulse = 0.5f + 0.5f * std::sin(kTwoPi * 4.f * t);
                amp = 0.25f * pulse;
                float s = std::sin(static_cast<float>(phase));
                v = (s > 0.f ? 1.f : -1.f) * amp * 0.4f + s * amp * 0.6f;
                break;
            }
            case Voice::Refused: {  // two short low buzzes, the second a step lower: "uh-uh"
                const bool second = k >= 0.5f;
                const float inHalf = (second ? k - 0.5f : k) * 2.f;
                hz = second ? 196.f : 233.f;
                amp = std::sin(kPi * std::min(1.f, inHalf * 1.15f)) * 0.4f;
                float s = std::sin(static_cast<float>(phase));
                v = (s + 0.35f * std::sin(3.f * static_cast<float>(phase))) * amp * 0.8f;
                break;
            }
            case Voice::Melody:
                v = Melody(t, seconds);
                break;
            case Voice::Blip:
                hz = 880.f * detune;
                amp = std::exp(-k * 5.f) * 0.4f;
                v = std::sin(static_cast<float>(phase)) * amp;
                break;
        }
        phase += static_cast<double>(kTwoPi * hz / rate);
        if (phase > 1e4)
            phase = std::fmod(phase, static_cast<double>(kTwoPi));
        out[i] = v;
    }
    // Short fades at both ends: no click where the clip starts or stops.
    const size_t fade = std::min(count / 2, static_cast<size_t>(rate * 0.004f) + 1);
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        out[i] *= g;
        out[count - 1 - i] *= g;
    }
    for (float& s : out)
        s = std::clamp(s, -1.f, 1.f);
    return out;
}
