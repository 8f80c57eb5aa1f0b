#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/AudioMixer.h"
#include "app/desktop/ClipSynth.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "game/presentation/SoundsStorage.h"

namespace {

constexpr int kRate = 8000;

double Rms(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, v.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(v[i]) * v[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// Every clip of the content's sound library has a voice of its own, is audible, bounded and of
// its length, and is the same each time; effects start and end at silence, the music's end runs
// on into its start.
TEST(ClipSynthTest, EveryContentClipHasItsOwnVoiceAndIsAudibleBoundedAndOfItsLength) {
    SoundsStorage library;
    SoundsStorage::LoadFile(std::filesystem::path(HELIX_CONTENT_DIR) / "sounds.json", library);
    std::map<ClipSynth::Voice, std::string> owner;  // voice -> kind that uses it
    for (const SomeSound& sound : library.someSounds) {
        for (const auto& clip : sound.audioClip) {
            SCOPED_TRACE(clip->name());
            const ClipSynth::Voice voice = ClipSynth::VoiceOf(clip->name());
            EXPECT_NE(voice, ClipSynth::Voice::Blip) << "no voice of its own";
            auto [it, fresh] = owner.emplace(voice, ToString(sound.soundType));
            EXPECT_TRUE(fresh || it->second == ToString(sound.soundType))
                << "shares its voice with " << it->second;
            const float seconds = std::min(clip->length(), 12.f);
            std::vector<float> s = ClipSynth::Make(clip->name(), seconds, kRate);
            ASSERT_EQ(s.size(), size_t(std::lround(seconds * kRate)));
            EXPECT_GT(Rms(s), 0.01) << "silent";
            for (float v : s)
                ASSERT_LE(std::abs(v), 1.f);
            if (ClipSynth::Loops(voice)) {
                // The step from the last sample to the first is no jump.
                EXPECT_LT(std::abs(s.back() - s.front()), 0.1f);
            } else {
                EXPECT_EQ(s.front(), 0.f);
                EXPECT_LT(std::abs(s.back()), 0.01f);
            }
            EXPECT_EQ(s, ClipSynth::Make(clip->name(), seconds, kRate)) << "not repeatable";
        }
    }
    EXPECT_TRUE(ClipSynth::Make("click", 0.f, kRate).empty());
    EXPECT_TRUE(ClipSynth::Make("click", 1.f, 0).empty());
    EXPECT_EQ(ClipSynth::VoiceOf("whatever"), ClipSynth::Voice::Blip);
}

// Render hands out exactly Make's samples: the music loops played from their score a block at a
// time (long loops, short ones whose notes wrap past the end, one too short for its notes), and
// any other clip whole.
TEST(ClipSynthTest, RenderGivesTheSamplesOfMakeInBlocks) {
    const std::pair<const char*, float> cases[] = {
        {"hub_melody", 48.f},   {"battle_melody", 48.f}, {"hub_melody", 7.3f},
        {"battle_melody", 5.f}, {"hub_melody", 1.5f},    {"level_won", 2.f},
    };
    for (const auto& [name, seconds] : cases) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(seconds));
        std::vector<float> rendered;
        size_t blocks = 0;
        ClipSynth::Render(name, seconds, kRate, [&](const float* block, size_t count) {
            rendered.insert(rendered.end(), block, block + count);
            ++blocks;
        });
        const std::vector<float> made = ClipSynth::Make(name, seconds, kRate);
        ASSERT_EQ(rendered.size(), made.size());
        EXPECT_EQ(rendered, made);
        if (seconds > 40.f) {
            EXPECT_GT(blocks, 1u) << "the loop came whole";
        }
    }
    size_t calls = 0;
    ClipSynth::Render("hub_melody", 0.f, kRate, [&](const float*, size_t) { ++calls; });
    EXPECT_EQ(calls, 0u);
}

// The music changes through its loop: no section is a copy of the one before, and the level
// stays even (no silent stretch, no burst).
TEST(ClipSynthTest, TheMusicVariesThroughItsLoopAtAnEvenLevel) {
    for (const char* name : {"hub_melody", "battle_melody"}) {
        SCOPED_TRACE(name);
        std::vector<float> s = ClipSynth::Make(name, 48.f, kRate);
        const size_t section = 12 * kRate;
        std::vector<double> levels;
        for (size_t from = 0; from + kRate <= s.size(); from += kRate)
            levels.push_back(Rms(s, from, from + kRate));
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        EXPECT_GT(*low, 0.02) << "a near-silent second";
        EXPECT_LT(*high / *low, 4.0) << "the level jumps";
        for (size_t a = 0; a + 2 * section <= s.size(); a += section) {
            double diff = 0;
            for (size_t i = 0; i < section; ++i)
                diff += std::abs(s[a + i] - s[a + section + i]);
            EXPECT_GT(diff / double(section), 0.01) << "section " << a / section << " repeats";
        }
    }
}

// The mixer follows the sources' transport and settings as the game drives them.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        mixer = std::make_shared<AudioMixer>(kRate);
        engine::AudioBackend::Install(mixer);
        scene = std::make_unique<engine::Scene>("mix");
        source = MakeSource("speaker", "collect_1", 0.25f);
        scene->Step(1.f / 60.f);
    }
    void TearDown() override {
        scene.reset();
        engine::Statics::ResetAll();
    }
    engine::AudioSource* MakeSource(const char* name, const char* clip, float seconds) {
        auto* s = scene->CreateGameObject(name)->AddComponent<engine::AudioSource>();
        s->clip = engine::AudioClip::Make(clip, seconds);
        return s;
    }
    // `seconds` of the device's output, left channel.
    std::vector<float> Render(float seconds) {
        int frames = int(seconds * kRate);
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        mixer->Mix(stereo.data(), frames);
        std::vector<float> left(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            left[size_t(i)] = stereo[size_t(i) * 2];
            EXPECT_EQ(stereo[size_t(i) * 2], stereo[size_t(i) * 2 + 1]);
        }
        return left;
    }

    std::shared_ptr<AudioMixer> mixer;
    std::unique_ptr<engine::Scene> scene;
    engine::AudioSource* source = nullptr;
};

TEST_F(AudioMixerTest, PlaysPausesResumesAndStopsWithTheSource) {
    EXPECT_EQ(Rms(Render(0.05f)), 0.0) << "sound before anything plays";
    source->Play();
    EXPECT_GT(Rms(Render(0.05f)), 0.01);
    source->Pause();
    EXPECT_EQ(Rms(Render(0.05f)), 0.0);
    source->UnPause();
    EXPECT_GT(Rms(Render(0.05f)), 0.01);
    source->Stop();
    EXPECT_EQ(mixer->VoiceCount(), 0);
    EXPECT_EQ(Rms(Render(0.05f)), 0.0);
}

TEST_F(AudioMixerTest, AClipEndsUnlessItLoops) {
    source->Play();
    std::vector<float> once = Render(0.5f);
    EXPECT_GT(Rms(once, 0, kRate / 10), 0.01);
    EXPECT_EQ(Rms(once, size_t(0.26f * kRate)), 0.0) << "sound after the clip's end";

    source->loop = true;
    source->Play();
    mixer->Sync();
    std::vector<float> looped = Render(0.6f);
    EXPECT_GT(Rms(looped, size_t(0.26f * kRate), size_t(0.35f * kRate)), 0.01);
}

// A clip made for its name is heard as it was synthesised, to the precision it is kept at.
TEST_F(AudioMixerTest, AMadeClipIsPlayedAsSynthesised) {
    const std::vector<float> made = ClipSynth::Make("collect_1", 0.25f, kRate);
    source->Play();
    const std::vector<float> heard = Render(0.25f);
    ASSERT_EQ(heard.size(), made.size());
    double worst = 0.0;
    for (size_t i = 0; i + 1 < made.size(); ++i)
        worst = std::max(worst, double(std::abs(heard[i] - made[i])));
    EXPECT_LT(worst, 2.0 / 32767.0);
    EXPECT_GT(Rms(heard), 0.01);
}

// A music loop is made when it starts and let go when it stops; played again it sounds the same.
// The effects are made once, beforehand, and kept.
TEST_F(AudioMixerTest, AMusicLoopIsHeldOnlyWhileItPlays) {
    mixer->Prepare(source->clip);
    const size_t effects = mixer->MadeSampleCount();
    EXPECT_EQ(effects, ClipSynth::Length(0.25f, kRate));
    engine::AudioSource* music = MakeSource("music", "hub_melody", 6.f);
    music->loop = true;
    mixer->Prepare(music->clip);
    mixer->WaitForLoops();
    EXPECT_EQ(mixer->MadeSampleCount(), effects) << "a loop made before it plays";

    music->Play();
    mixer->WaitForLoops();
    EXPECT_EQ(mixer->MadeSampleCount(), effects + ClipSynth::Length(6.f, kRate));
    const std::vector<float> first = Render(0.5f);
    EXPECT_GT(Rms(first), 0.01);
    music->Stop();
    EXPECT_EQ(mixer->MadeSampleCount(), effects) << "a stopped loop is still held";

    music->Play();
    mixer->WaitForLoops();
    EXPECT_EQ(Render(0.5f), first);
}

// Play hands a music loop to its voice before the loop is made: the voice is silent until it is
// ready and then starts from the loop's start. A loop asked for again while it is being made is
// made once, and one stopped meanwhile is let go once it is made.
TEST_F(AudioMixerTest, AMusicLoopIsMadeAfterPlayReturnsAndStartsFromItsStartOnceReady) {
    mixer->Prepare(source->clip);
    const size_t effects = mixer->MadeSampleCount();
    engine::AudioSource* music = MakeSource("music", "battle_melody", 4.f);
    engine::AudioSource* again = MakeSource("again", "battle_melody", 4.f);
    again->clip = music->clip;
    music->loop = again->loop = true;
    again->mute = true;  // only the first is heard
    scene->Step(1.f / 60.f);

    mixer->HoldLoops(true);
    music->Play();
    again->Play();
    mixer->Sync();
    EXPECT_EQ(mixer->VoiceCount(), 2);
    EXPECT_EQ(mixer->MadeSampleCount(), effects) << "made inside Play";
    EXPECT_EQ(Rms(Render(0.2f)), 0.0) << "heard before it is made";

    mixer->HoldLoops(false);
    mixer->WaitForLoops();
    EXPECT_EQ(mixer->MadeSampleCount(), effects + ClipSynth::Length(4.f, kRate))
        << "made more than once";
    const std::vector<float> made = ClipSynth::Make("battle_melody", 4.f, kRate);
    const std::vector<float> heard = Render(0.25f);
    double worst = 0.0;
    for (size_t i = 0; i < heard.size(); ++i)
        worst = std::max(worst, double(std::abs(heard[i] - made[i])));
    EXPECT_LT(worst, 2.0 / 32767.0) << "not the loop's first samples";
    EXPECT_GT(Rms(heard), 0.01);

    // Stopped while it is made: the loop is finished, then let go.
    music->Stop();
    again->Stop();
    engine::AudioSource* hub = MakeSource("hub", "hub_melody", 3.f);
    hub->loop = true;
    scene->Step(1.f / 60.f);
    hub->Play();
    hub->Stop();
    mixer->WaitForLoops();
    mixer->Sync();
    EXPECT_EQ(mixer->MadeSampleCount(), effects) << "a loop stopped while made is still held";
}

TEST_F(AudioMixerTest, VolumeMuteAndPitchReachTheMixOnSync) {
    source->loop = true;
    source->Play();
    const double full = Rms(Render(0.2f));
    source->Play();
    source->volume = 0.25f;
    mixer->Sync();
    EXPECT_NEAR(Rms(Render(0.2f)), full * 0.25, full * 0.02);
    source->mute = true;
    mixer->Sync();
    EXPECT_EQ(Rms(Render(0.05f)), 0.0);

    // Twice the pitch runs through the clip in half the time.
    engine::AudioSource* fast = MakeSource("fast", "upgrade", 0.6f);
    scene->Step(1.f / 60.f);
    fast->SetPitch(2.f);
    fast->Play();
    std::vector<float> out = Render(0.8f);
    EXPECT_GT(Rms(out, size_t(0.2f * kRate), size_t(0.28f * kRate)), 0.01);
    EXPECT_EQ(Rms(out, size_t(0.31f * kRate)), 0.0);
}

// A destroyed source's voice goes with it; the mixer never reads a source that is gone.
TEST_F(AudioMixerTest, ADestroyedSourceLeavesNoVoice) {
    source->loop = true;
    source->Play();
    engine::AudioSource* other = MakeSource("other", "mining_loop", 1.5f);
    scene->Step(1.f / 60.f);
    other->Play();
    EXPECT_EQ(mixer->VoiceCount(), 2);
    engine::Object::Destroy(&source->gameObject());
    scene->Step(1.f / 60.f);
    EXPECT_EQ(mixer->VoiceCount(), 1);
    mixer->Sync();
    EXPECT_GT(Rms(Render(0.1f)), 0.0);
}

}  // namespace

namespace {

// Past the voice limit a new play takes the place of the quietest voice, and however many loud
// voices sound at once the output stays under the limiter's ceiling; one voice alone passes
// unchanged.
TEST_F(AudioMixerTest, TooManyVoicesStealTheQuietestAndTheLimiterKeepsTheMixUnderItsCeiling) {
    source->loop = true;
    source->volume = 0.05f;  // the quietest, and not the oldest
    source->Play();
    const double alone = Rms(Render(0.2f));
    source->Stop();
    std::vector<engine::AudioSource*> loud;
    for (int i = 1; i < AudioMixer::kMaxVoices; ++i) {
        engine::AudioSource* s = MakeSource("loud", "room_drop", 1.f);
        s->loop = true;
        loud.push_back(s);
    }
    scene->Step(1.f / 60.f);
    for (engine::AudioSource* s : loud)
        s->Play();
    source->Play();
    ASSERT_EQ(mixer->VoiceCount(), AudioMixer::kMaxVoices);
    std::vector<float> crowd = Render(1.f);
    float peak = 0.f;
    for (float v : crowd)
        peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, AudioMixer::kCeiling + 1e-6f);
    EXPECT_GT(peak, 0.5f * AudioMixer::kCeiling) << "limited, not silenced";

    engine::AudioSource* late = MakeSource("late", "token_tick_1", 0.2f);
    scene->Step(1.f / 60.f);
    late->Play();
    EXPECT_EQ(mixer->VoiceCount(), AudioMixer::kMaxVoices);
    // The quiet source lost its voice: stopping every loud one leaves only the late tick.
    for (engine::AudioSource* s : loud)
        s->Stop();
    EXPECT_EQ(mixer->VoiceCount(), 1);
    late->Stop();
    EXPECT_EQ(mixer->VoiceCount(), 0);

    // After the crowd the limiter lets a single voice through at its own level again.
    source->Play();
    Render(1.f);
    EXPECT_NEAR(Rms(Render(0.2f)), alone, alone * 0.05);
}

}  // namespace

namespace {

// The player's master volume scales the whole mix; a change is reached within one buffer.
TEST_F(AudioMixerTest, TheMasterVolumeScalesTheWholeMix) {
    source->loop = true;
    source->Play();
    const double full = Rms(Render(0.2f));
    mixer->SetMasterVolume(0.5f);
    Render(0.05f);
    EXPECT_NEAR(Rms(Render(0.2f)), full * 0.5, full * 0.03);
    mixer->SetMasterVolume(0.f);
    Render(0.05f);
    EXPECT_EQ(Rms(Render(0.1f)), 0.0);
}

}  // namespace
