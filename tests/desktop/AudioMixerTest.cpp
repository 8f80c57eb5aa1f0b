#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/desktop/AudioMixer.h"
#include "app/desktop/ClipSynth.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"

namespace {

constexpr int kRate = 8000;

double Rms(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, v.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(v[i]) * v[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// The content's clip names, each a sound of its own length that starts and ends at silence.
TEST(ClipSynthTest, EveryContentClipIsAudibleBoundedAndOfItsLength) {
    struct Case {
        const char* name;
        float seconds;
        ClipSynth::Voice voice;
    };
    const Case cases[] = {
        {"main_melody", 8.f, ClipSynth::Voice::Melody},
        {"button_click", 0.12f, ClipSynth::Voice::Click},
        {"collect_2", 0.22f, ClipSynth::Voice::Collect},
        {"spend_1", 0.2f, ClipSynth::Voice::Spend},
        {"upgrade", 0.6f, ClipSynth::Voice::Upgrade},
        {"building_drop", 0.4f, ClipSynth::Voice::Building},
        {"mining_loop", 1.5f, ClipSynth::Voice::Mining},
        {"refused_buzz", 0.24f, ClipSynth::Voice::Refused},
        {"whatever", 0.3f, ClipSynth::Voice::Blip},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClipSynth::VoiceOf(c.name), c.voice);
        std::vector<float> s = ClipSynth::Make(c.name, c.seconds, kRate);
        ASSERT_EQ(s.size(), size_t(std::lround(c.seconds * kRate)));
        EXPECT_GT(Rms(s), 0.01) << "silent";
        for (float v : s)
            ASSERT_LE(std::abs(v), 1.f);
        EXPECT_EQ(s.front(), 0.f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
        EXPECT_EQ(s, ClipSynth::Make(c.name, c.seconds, kRate)) << "not repeatable";
    }
    // Two clips of one kind are told apart.
    EXPECT_NE(ClipSynth::Make("collect_1", 0.25f, kRate),
              ClipSynth::Make("collect_3", 0.25f, kRate));
    EXPECT_TRUE(ClipSynth::Make("click", 0.f, kRate).empty());
    EXPECT_TRUE(ClipSynth::Make("click", 1.f, 0).empty());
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
