/*
 * Drives an AudioSource through fixed scene steps and checks both its own state and the calls it
 * makes on a recording backend. The source keeps the playback position itself, moving it on with
 * each step by real time and pitch, and reports Play, Stop, Pause and Resume to whichever backend
 * is installed. That backend and the clock are static state, so the fixture resets them around
 * each test. The last tests cover clip lengths and backend installation without the fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/time/Clock.h"

namespace {

using namespace engine;
using Kind = RecordingAudioBackend::Kind;

class AudioSourceTest : public ::testing::Test {
protected:
    // At 60 steps a second the fixture's 0.5 s clip lasts 30 steps, the figure behind the step
    // counts below.
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        // The reset must come before Install, because it also replaces the installed backend.
        Statics::ResetAll();
        backend = std::make_shared<RecordingAudioBackend>();
        AudioBackend::Install(backend);
        scene = std::make_unique<Scene>("audio");
        source = scene->CreateGameObject("speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Make("click", 0.5f);
        scene->Step(kDt);
    }
    void TearDown() override {
        // The scene goes first, while the recording backend is still installed to take any last
        // calls from its sources.
        scene.reset();
        Statics::ResetAll();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }

    std::shared_ptr<RecordingAudioBackend> backend;
    std::unique_ptr<Scene> scene;
    // Owned by the scene, so it dangles once the scene is reset.
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipEndsWhenItsLengthHasPassed) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.f / 60.f, 1e-4f);
    Step(1);  // 0.5 s
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    // Exactly two calls: running out reports a Stop just as an explicit stop does, and the steps
    // between report nothing.
    ASSERT_EQ(backend->Calls().size(), 2u);
    EXPECT_EQ(backend->Calls()[0].kind, Kind::Play);
    EXPECT_EQ(backend->Calls()[0].clip, "click");
    EXPECT_EQ(backend->Calls()[1].kind, Kind::Stop);
    EXPECT_EQ(backend->Calls()[1].source, source);
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeAtItsPitch) {
    // Frozen game time does not hold a sound back.
    Clock::timeScale = 0.f;
    source->Play();
    Step(30);
    EXPECT_FALSE(source->isPlaying());

    // Twice the pitch: half the length. A pitch change mid-way applies from then on.
    Clock::timeScale = 1.f;
    source->SetPitch(2.f);
    source->Play();
    // 15 / 60 s at double pitch is 0.5 s of clip.
    Step(15);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    Step(6);  // 0.2 s of clip
    source->SetPitch(0.5f);
    Step(35);  // 0.1 s of real time is 0.05 s of clip: 0.2 + 35 / 120 = 0.49
    EXPECT_TRUE(source->isPlaying());
    // 0.2 + 37 / 120 = 0.508. The step before lands on 0.5 itself, where rounding could go either
    // way, so two are taken.
    Step(2);
    EXPECT_FALSE(source->isPlaying());
    // A negative pitch is clamped to zero.
    source->SetPitch(-1.f);
    EXPECT_EQ(source->pitch(), 0.f);
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    source->loop = true;
    source->Play();
    // Ten seconds is twenty rounds of the clip. The position wraps below 0.5 and no round's end is
    // reported as a Stop.
    Step(60 * 10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(source->time(), 0.f);
    EXPECT_LT(source->time(), 0.5f);
    EXPECT_EQ(backend->Count(Kind::Stop), 0);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(backend->Count(Kind::Stop), 1);
    source->Stop();
    EXPECT_EQ(backend->Count(Kind::Stop), 1) << "a stopped source reports nothing";
}

TEST_F(AudioSourceTest, TurningTheLoopOffLetsTheRoundFinish) {
    source->loop = true;
    source->Play();
    Step(42);  // 0.7 s: 0.2 s into the second round
    source->loop = false;
    Step(17);  // 0.2 + 17/60 = 0.483
    EXPECT_TRUE(source->isPlaying());
    // 0.2 + 19 / 60 = 0.517, just past the end of the second round.
    Step(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePosition) {
    source->Play();
    Step(12);  // 0.2 s
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // A whole second, twice the clip's length, so a position that still moved would have ended it.
    Step(60);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Step(17);
    EXPECT_TRUE(source->isPlaying());
    Step(1);  // 0.2 + 18/60 = 0.5
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend->Count(Kind::Pause), 1);
    EXPECT_EQ(backend->Count(Kind::Resume), 1);
}

TEST_F(AudioSourceTest, PlayRestartsAndNeedsAClipAndAnEnabledSource) {
    source->Play();
    Step(24);
    source->Play();  // from the start again
    // Without the restart, 48 steps would be 0.8 s, past the end of the clip. Still playing at 0.4
    // s shows that the second Play went back to zero.
    Step(24);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);

    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "deactivating stops it";
    EXPECT_EQ(backend->Calls().back().kind, Kind::Stop);
    // Created only now, so the count covers just the warning from the Play on an inactive object.
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    // Active again, so that the missing clip is the only thing left to prevent playback.
    source->gameObject().SetActive(true);
    source->clip = nullptr;
    size_t calls = backend->Calls().size();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend->Calls().size(), calls);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDestructionReachTheBackend) {
    GameObject* go = scene->CreateGameObject("music");
    auto* music = go->AddComponent<AudioSource>();
    music->playOnAwake = true;
    music->loop = true;
    music->clip = AudioClip::Make("melody", 30.f);
    // AddComponent has already enabled the source, before playOnAwake and the clip were set.
    // Switching the object off and on enables it again with both in place.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    scene->Destroy(go);
    // Destruction is deferred to the end of a frame, so it takes a step to happen. A looping 30 s
    // clip cannot have stopped by itself by then.
    Step(1);
    ASSERT_FALSE(backend->Calls().empty());
    EXPECT_EQ(backend->Calls().back().kind, Kind::Stop);
    EXPECT_EQ(backend->Calls().back().clip, "melody");
}

// Samples divided by rate: 22050 / 44100 = 0.5 s. Negative, NaN and zero-rate input all give a
// length of zero.
TEST(AudioClipTest, LengthFromSecondsOrSamples) {
    EXPECT_EQ(AudioClip("a", 1.25f).length(), 1.25f);
    EXPECT_EQ(AudioClip("bad", -3.f).length(), 0.f);
    EXPECT_EQ(AudioClip("nan", std::nanf("")).length(), 0.f);
    EXPECT_FLOAT_EQ(AudioClip("tone", std::vector<float>(22050, 0.f), 44100).length(), 0.5f);
    EXPECT_EQ(AudioClip("norate", std::vector<float>(100, 0.f), 0).length(), 0.f);
}

TEST(AudioBackendTest, StaticsResetTheBackend) {
    auto recording = std::make_shared<RecordingAudioBackend>();
    AudioBackend::Install(recording);
    EXPECT_EQ(&AudioBackend::Current(), recording.get());
    Statics::ResetAll();
    // The local pointer keeps the recording backend alive, so its address cannot have been reused
    // by the new one.
    EXPECT_NE(&AudioBackend::Current(), recording.get());
    // Installing null selects the NullAudioBackend, so Current() still has an object to refer to.
    AudioBackend::Install(nullptr);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(&AudioBackend::Current()), nullptr);
}

}  // namespace
