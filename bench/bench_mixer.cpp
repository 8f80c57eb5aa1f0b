// The sound mixer's cost for one 10 ms device buffer (480 stereo frames at 48 kHz) with 32
// voices playing: the game's synthesised clips, looping, at several volumes and pitches, through
// the limiter. The audio thread has 10 ms for it; the goal is at most 0.1 ms.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/desktop/AudioMixer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"

namespace {

void BM_MixTenMillisecondsOf32Voices(benchmark::State& state) {
    engine::Statics::ResetAll();
    auto mixer = std::make_shared<AudioMixer>(48000);
    engine::AudioBackend::Install(mixer);
    {
        engine::Scene scene("mix");
        const char* clips[] = {"battle_melody", "hub_melody",   "rifle_shot", "bullet_hit",
                               "prop_hit",      "storm_strike", "footstep_1", "token_tick_1"};
        std::vector<engine::AudioSource*> sources;
        for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
            auto* s = scene.CreateGameObject("voice")->AddComponent<engine::AudioSource>();
            const std::string name = clips[i % 8];
            s->clip = engine::AudioClip::Make(
                name, name.find("melody") != std::string::npos ? 48.f : 0.5f);
            s->loop = true;
            s->volume = 0.3f + 0.02f * static_cast<float>(i);
            sources.push_back(s);
        }
        scene.Step(1.f / 60.f);
        for (size_t i = 0; i < sources.size(); ++i) {
            sources[i]->SetPitch(0.8f + 0.03f * static_cast<float>(i));
            sources[i]->Play();
        }
        mixer->WaitForLoops();
        mixer->Sync();
        if (mixer->VoiceCount() != AudioMixer::kMaxVoices)
            state.SkipWithError("not every voice plays");
        std::vector<float> buffer(480 * 2);
        for (auto _ : state) {
            mixer->Mix(buffer.data(), 480);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
        state.counters["voices"] = mixer->VoiceCount();
        engine::AudioBackend::Install(std::make_shared<engine::NullAudioBackend>());
    }
    engine::Statics::ResetAll();
}
BENCHMARK(BM_MixTenMillisecondsOf32Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
