/*
 * The tests here make sound requests through the static calls of SoundsStorage and the static
 * events of SoundManager, then read the result off the sources in the manager's pool. The fixture
 * builds a scene with a manager, a music player and a small library, and moves time on by hand, so
 * polls, fades and clip ends fall on predictable frames. Events and on/off switches are static and
 * would outlive a scene, so the fixture resets them before and after each of its tests. The last
 * test needs no scene and checks how the library is read from JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/platform/Vibrator.h"
#include "engine/render/CameraDirector.h"
#include "engine/render/VirtualCamera.h"
#include "engine/storage/JsonReader.h"
#include "engine/time/Clock.h"
#include "game/frame/GameManager.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/AudioSourceObject.h"
#include "game/presentation/GameSettingController.h"
#include "game/presentation/MusicPlayer.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/SoundsStorage.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"

namespace {

// A manager with the default 10 sources, a 30 s melody (hub and battle arrangements, a 1 s
// cross-fade), a 0.5 s collect sound and a 2 s mining loop in its library; Upgrade has an entry
// without clips and Building none at all. A music player sits beside the manager.
class SoundManagerTest : public ::testing::Test {
protected:
    // The length of one frame. The timing bounds below are written as a time in seconds plus one
    // or two of these frames as slack.
    static constexpr float kDt = 1.f / 60.f;

    // The static state is cleared before anything is built, so the listeners and switches belong
    // to this test's scene. No frame is stepped here, yet tests already find 10 sources in the
    // pool when they start.
    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("sound");
        engine::Scene::SetCurrent(scene.get());
        // The order of entries matters: the pitch test reaches CollectResource as someSounds[1].
        // The melody's volume of 0.6 is the level the music fades up to.
        library.someSounds = {
            SomeSound{
                SoundType::MainMelody,
                0.6f,
                {engine::AudioClip::Make("melody", 30.f), engine::AudioClip::Make("battle", 30.f)},
                {}},
            Sound(SoundType::CollectResource, "collect", 0.5f),
            Sound(SoundType::Mining, "mining", 2.f), SomeSound{SoundType::Upgrade, 1.f, {}, {}}};
        // The manager finds this template by name, so the string must equal audioSourcePrefab
        // below. Each pooled object needs both components: AudioSource does the playing, and
        // AudioSourceObject keeps the busy flag, the kind and the count of plays.
        scene->RegisterTemplate("Source", [](engine::Scene& s, engine::Transform* parent) {
            engine::GameObject* go = s.CreateGameObject("Source", parent);
            go->AddComponent<engine::AudioSource>();
            go->AddComponent<AudioSourceObject>();
            return go;
        });
        // The fields are filled in between adding the component and closing the batch. The pool
        // needs the template name and the library, so these assignments must stay before EndBatch.
        scene->BeginBatch();
        engine::GameObject* go = scene->CreateGameObject("Sound");
        manager = go->AddComponent<SoundManager>();
        manager->soundStorageSO = &library;
        manager->audioSourcePrefab = "Source";
        manager->audioParent = &go->transform();
        // The two names must match clip names in the MainMelody entry above. Setting this after
        // the manager received the library's address is fine, since the manager points to the
        // library and sees later edits.
        library.musicArrangements = {"melody", "battle", 1.f};
        music = go->AddComponent<MusicPlayer>();
        scene->EndBatch();
    }
    // The scene goes first, while it is still the current one, and the current pointer is cleared
    // right after so that it does not dangle. The last reset keeps a switch turned off in one test
    // from silencing the next.
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    // Makes an entry with a single clip at volume 0.7, which is the figure the volume checks and
    // the distance gains below are measured against.
    static SomeSound Sound(SoundType type, const char* clip, float seconds) {
        return SomeSound{type, 0.7f, {engine::AudioClip::Make(clip, seconds)}, {}};
    }
    void Step(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, where plain truncation could lose one to
        // float error. For example 0.4 s gives 24 frames, and kDt gives exactly one.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i)
            scene->Step(kDt);
    }
    // Seconds until the predicate holds, stepping one frame at a time (at most 5 s).
    template <typename F>
    float SecondsUntil(F done) {
        // The predicate is asked before each step, so a condition that already holds gives 0. The
        // limit of 300 frames is 5 s at 60 frames a second.
        for (int i = 0; i < 300; ++i) {
            if (done())
                return static_cast<float>(i) * kDt;
            scene->Step(kDt);
        }
        // A huge value stands for a timeout, so an upper bound on the result fails instead of
        // passing by accident.
        return 1e9f;
    }
    // Counts sources that are both busy and of this kind, over the whole pool, including sources
    // added when it grew.
    int Busy(SoundType type) const {
        int n = 0;
        for (const AudioSourceObject* s : manager->audioSourceObjects)
            n += (s->IsBusy && s->SourceSoundType == type) ? 1 : 0;
        return n;
    }
    // Returns the first source of the kind without looking at the busy flag. A freed source goes
    // back to SoundType::None, so ask while the sound is still held; otherwise the result may be
    // null.
    const AudioSourceObject* SourceOf(SoundType type) const {
        for (const AudioSourceObject* s : manager->audioSourceObjects) {
            if (s->SourceSoundType == type)
                return s;
        }
        return nullptr;
    }

    // The source `request` started a play on (null when none did).
    AudioSourceObject* Played(const std::function<void()>& request) {
        // The play counters are noted before the request, because a reused source looks the same
        // as before except for its count.
        std::vector<uint64_t> before;
        for (const AudioSourceObject* source : manager->audioSourceObjects)
            before.push_back(source->Plays());
        request();
        for (size_t i = 0; i < manager->audioSourceObjects.size(); ++i) {
            // An index past the noted counts is a source the pool added during the request. That
            // test must come first, or before[i] would read past the end.
            if (i >= before.size() || manager->audioSourceObjects[i]->Plays() != before[i])
                return manager->audioSourceObjects[i];
        }
        return nullptr;
    }
    // The busy music sources by clip name, with their volume.
    std::vector<std::pair<std::string, float>> Music() const {
        // During a cross-fade two sources are busy with the same kind, so the clip name is what
        // tells the arrangements apart.
        std::vector<std::pair<std::string, float>> out;
        for (const AudioSourceObject* s : manager->audioSourceObjects) {
            if (s->IsBusy && s->SourceSoundType == SoundType::MainMelody)
                out.emplace_back(s->audioSource->clip->name(), s->audioSource->volume);
        }
        return out;
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene;
    SoundsStorage library;
    // Both pointers are borrowed: the scene owns the components. They dangle once the scene or the
    // "Sound" object is destroyed.
    SoundManager* manager = nullptr;
    MusicPlayer* music = nullptr;
};

TEST_F(SoundManagerTest, OneShotsTakeFreeSourcesGrowThePoolAndFreeThemAfterTheClip) {
    ASSERT_EQ(manager->audioSourceObjects.size(), 10u);
    // Eleven plays in one frame, with no time for a clip to end, use up the 10 ready sources and
    // force one more.
    for (int i = 0; i < 11; ++i)
        SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    EXPECT_EQ(manager->audioSourceObjects.size(), 11u) << "the eleventh play makes a source";
    EXPECT_EQ(Busy(SoundType::CollectResource), 11);
    const AudioSourceObject* first = manager->audioSourceObjects[0];
    EXPECT_TRUE(first->audioSource->isPlaying());
    EXPECT_FALSE(first->audioSource->loop);
    EXPECT_FLOAT_EQ(first->audioSource->volume, 0.7f);
    EXPECT_EQ(first->audioSource->clip->name(), "collect");

    // The 0.5 s clip ends; the checks run every 250 ms, so all are free by 0.75 s.
    Step(0.4f);
    // At 0.4 s the clip still has 0.1 s to run, so a source freed here would have been cut short.
    EXPECT_EQ(Busy(SoundType::CollectResource), 11);
    const float freed = SecondsUntil([&] { return Busy(SoundType::CollectResource) == 0; });
    // A check that falls just before the clip ends misses it, and the next comes up to 250 ms
    // later: 0.5 + 0.25 = 0.75 s. Two frames are allowed on top for rounding to whole frames.
    EXPECT_LE(0.4f + freed, 0.75f + 2 * kDt);
    EXPECT_EQ(manager->audioSourceObjects.size(), 11u) << "the pool never shrinks";
    // Freeing also clears the kind, so a search by kind no longer finds this source.
    EXPECT_EQ(first->SourceSoundType, SoundType::None);
}

TEST_F(SoundManagerTest, KindsWithoutClipsPlayNothingAndLeaveTheSourceFree) {
    // Covers both ways of having nothing to play: an entry with an empty clip list, and no entry
    // at all. The loop's condition holds, so it can't be the reason for the silence.
    for (SoundType type : {SoundType::Upgrade, SoundType::Building}) {
        SoundsStorage::SomeSoundPlay(type);
        SoundsStorage::SomeSoundPlayContinuous(type, [] { return true; });
        EXPECT_EQ(Busy(type), 0) << ToString(type);
    }
    for (const AudioSourceObject* s : manager->audioSourceObjects)
        EXPECT_FALSE(s->IsBusy);
    // The pool has not grown, so the failed requests neither held a source nor made a new one.
    EXPECT_EQ(manager->audioSourceObjects.size(), 10u);
}

TEST_F(SoundManagerTest, ALoopStopsWithin250msOfItsConditionFailing) {
    bool holds = true;
    // The condition reads a local variable by reference, so the test can end the loop from outside
    // just by changing it.
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [&] { return holds; });
    ASSERT_EQ(Busy(SoundType::Mining), 1);
    const AudioSourceObject* source = SourceOf(SoundType::Mining);
    EXPECT_TRUE(source->audioSource->loop);
    Step(3.f);  // longer than the 2 s clip: the loop goes on
    EXPECT_EQ(Busy(SoundType::Mining), 1);
    EXPECT_TRUE(source->audioSource->isPlaying());

    holds = false;
    const float stopped = SecondsUntil([&] { return Busy(SoundType::Mining) == 0; });
    // The condition is polled, not watched, so the worst case is one whole interval of 250 ms,
    // plus a frame for the step that notices it.
    EXPECT_LE(stopped, 0.25f + kDt);
    EXPECT_FALSE(source->audioSource->isPlaying());
    // The loop flag must be cleared as well, because the source goes back to the pool and a later
    // one-shot on it would otherwise repeat.
    EXPECT_FALSE(source->audioSource->loop);
}

TEST_F(SoundManagerTest, AContinuousRequestForAKindAlreadyPlayingStartsNothing) {
    // Already held as a one-shot, then as a loop.
    SoundsStorage::SomeSoundPlay(SoundType::Mining);
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    EXPECT_EQ(Busy(SoundType::Mining), 1);
    // A loop flag still false shows that the one-shot was left as it was, and not turned into a
    // loop by the second request.
    EXPECT_FALSE(SourceOf(SoundType::Mining)->audioSource->loop);

    // The stop frees the source during the call, with no frame stepped. Without it the one-shot
    // would still hold the kind and the loops below would be refused.
    SoundManager::StopSomeSoundNow.Invoke(SoundType::Mining);
    EXPECT_EQ(Busy(SoundType::Mining), 0);
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    EXPECT_EQ(Busy(SoundType::Mining), 1);
    EXPECT_TRUE(SourceOf(SoundType::Mining)->audioSource->loop);
}

TEST_F(SoundManagerTest, SwitchesFromTheSaveSilenceSoundsAndMusicSeparately) {
    // The melody is requested directly here. The fixture's music player stays quiet because
    // LevelStartAction has not been invoked, so the count of 1 is this loop alone.
    SoundsStorage::SomeSoundPlayContinuous(SoundType::MainMelody, [] { return true; });
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    ASSERT_EQ(Busy(SoundType::MainMelody), 1);
    ASSERT_EQ(Busy(SoundType::Mining), 1);

    // The player storage applies a saved record with sounds off and music on.
    PlayerStorage storage;
    storage.SetConcretePlayerData(std::make_unique<PlayerData>());
    storage.ConcretePlayerData()->GameSetting.SetSoundStatus(false);
    // Changing the record alone does not reach the manager. This call carries the saved settings
    // over to the static switches.
    storage.ApplyPlayerSettings();
    ASSERT_FALSE(SoundManager::CanPlaySounds);

    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    EXPECT_EQ(Busy(SoundType::CollectResource), 0) << "a one-shot with sounds off does nothing";
    // The loop's own condition is still true, so it is the switch that ends it.
    const float stopped = SecondsUntil([&] { return Busy(SoundType::Mining) == 0; });
    EXPECT_LE(stopped, 0.25f + kDt) << "a running loop stops within 250 ms";
    // A second spans several 250 ms checks, long enough for the music loop to be stopped if it
    // also looked at the sound switch.
    Step(1.f);
    EXPECT_EQ(Busy(SoundType::MainMelody), 1) << "the music obeys only the music switch";

    storage.ConcretePlayerData()->GameSetting.SetMusicStatus(false);
    storage.ApplyPlayerSettings();
    const float musicStopped = SecondsUntil([&] { return Busy(SoundType::MainMelody) == 0; });
    EXPECT_LE(musicStopped, 0.25f + kDt);
    // The music switch also blocks a one-shot of the melody. The kind decides which switch
    // applies, not the way the sound was requested.
    SoundsStorage::SomeSoundPlay(SoundType::MainMelody);
    EXPECT_EQ(Busy(SoundType::MainMelody), 0);
}

TEST_F(SoundManagerTest, StopRequests) {
    SoundsStorage::SomeSoundPlayContinuous(SoundType::MainMelody, [] { return true; });
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);

    // Both stop events act inside Invoke, so the counts are read without stepping a frame.
    SoundManager::StopAllSoundWithoutMelodyNow.Invoke();
    EXPECT_EQ(Busy(SoundType::MainMelody), 1) << "the music source stays busy";
    EXPECT_EQ(Busy(SoundType::Mining), 0);
    EXPECT_EQ(Busy(SoundType::CollectResource), 0);

    SoundManager::StopAllSoundNow.Invoke();
    EXPECT_EQ(Busy(SoundType::MainMelody), 0);
    // Goes over the whole pool and asks the audio source itself, since a source could be marked
    // free and still be sounding.
    for (const AudioSourceObject* s : manager->audioSourceObjects)
        EXPECT_FALSE(s->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, AStoppedLoopsRoutineDoesNotStopTheNextPlayOnItsSource) {
    // Each loop has its own condition. The first must stay true until after the stop, so that its
    // routine is still waiting when the second loop takes over the freed source.
    bool first = true;
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [&] { return first; });
    SoundManager::StopSomeSoundNow.Invoke(SoundType::Mining);
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    first = false;  // the first loop's routine ends now, its play long gone
    // Long enough for the old routine to wake and see its condition fail. If it then stopped the
    // source without checking whose play was on it, the new loop would be cut off.
    Step(1.f);
    EXPECT_EQ(Busy(SoundType::Mining), 1);
}

TEST_F(SoundManagerTest, ListensOnlyWhileEnabledAndDestroyingItCancelsLoopsWithoutStopping) {
    // Disabling removes the listeners from the static events, so a request made meanwhile is lost
    // and not replayed when the manager is enabled again.
    manager->SetEnabled(false);
    EXPECT_FALSE(SoundManager::PlaySomeSoundOnce.HasListeners());
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);  // nobody listens: nothing
    EXPECT_EQ(Busy(SoundType::CollectResource), 0);
    manager->SetEnabled(true);

    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return false; });
    // No frame has passed, so the condition is asked during the request itself and not first at
    // the next 250 ms check.
    EXPECT_EQ(Busy(SoundType::Mining), 0) << "a condition false at once stops it at once";
    bool asked = false;
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [&] {
        asked = true;
        return true;
    });
    scene->Destroy(&manager->gameObject());
    scene->Step(kDt);
    // The flag is cleared after the destroying frame because the request had already asked the
    // condition once. What counts is whether anyone asks from here on. The manager pointer must
    // not be used any more.
    asked = false;
    Step(1.f);
    EXPECT_FALSE(asked) << "the loop's routine ended with the manager";
    EXPECT_FALSE(SoundManager::PlaySomeSoundOnce.HasListeners());
}

TEST_F(SoundManagerTest, FailuresAreLoggedAndTheGameGoesOn) {
    manager->soundStorageSO = nullptr;
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    // One error for each request: the failure is logged and does not reach the caller as an
    // exception.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Problem with SoundManager - "));
}

// The focus is the live camera's look-at target; without a camera, the manager's place.
TEST_F(SoundManagerTest, SoundsMadeInTheWorldFadeWithDistanceFromTheCamerasFocus) {
    // Dividing by the entry's volume of 0.7 leaves the distance gain alone. The -1 for "nothing
    // played" can't be mistaken for a gain of 0, which belongs to a play that did start but is
    // silent.
    auto gainAt = [&](engine::Vec3 at) {
        AudioSourceObject* s =
            Played([&] { SoundsStorage::SomeSoundPlayAt(SoundType::Mining, at); });
        return s ? s->audioSource->volume / 0.7f : -1.f;
    };
    ASSERT_FLOAT_EQ(manager->fullVolumeDistance, 10.f);
    ASSERT_FLOAT_EQ(manager->silentDistance, 45.f);
    EXPECT_FLOAT_EQ(gainAt({5.f, 0.f, 0.f}), 1.f);
    // The gain is the square of a straight ramp between the two distances: (45 - 31) / (45 - 10) =
    // 0.4, and 0.4 * 0.4 = 0.16.
    EXPECT_NEAR(gainAt({0.f, 0.f, 31.f}), 0.16f, 1e-4f);
    EXPECT_FLOAT_EQ(gainAt({60.f, 0.f, 0.f}), 0.f);
    AudioSourceObject* plain = Played([] { SoundsStorage::SomeSoundPlay(SoundType::Mining); });
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->audioSource->volume, 0.7f) << "a sound not placed keeps its volume";

    // The camera looks at a target 60 m away: sounds there are full, those here silent, and
    // the ones already playing follow the focus.
    AudioSourceObject* here = Played([] {
        SoundsStorage::SomeSoundPlayAt(SoundType::Mining, {0.f, 0.f, 0.f});
    });
    // The look-at target is set before the batch closes, so the camera goes live with its focus
    // already known.
    scene->BeginBatch();
    engine::GameObject* target = scene->CreateGameObject("Target");
    target->transform().SetPosition({60.f, 0.f, 0.f});
    auto* camera = scene->CreateGameObject("Camera")->AddComponent<engine::VirtualCamera>();
    camera->lookAt = engine::Ref<engine::Transform>(&target->transform());
    scene->CreateGameObject("Main")->AddComponent<engine::CameraDirector>();
    scene->EndBatch();
    // The wait must pass the one-second search but stay under the 2 s of the mining clip, or the
    // sounds checked next would have ended.
    Step(1.1f);  // the manager looks for a camera once a second
    EXPECT_FLOAT_EQ(here->audioSource->volume, 0.f);
    // The point is about 3.6 m from the new focus, well inside the full-volume distance of 10 m.
    // From the old focus it would have been silent.
    EXPECT_FLOAT_EQ(gainAt({58.f, 0.f, 3.f}), 1.f);
    EXPECT_FLOAT_EQ(plain->audioSource->volume, 0.7f);
}

TEST_F(SoundManagerTest, AQuickRunOfPlaysClimbsInPitchAndAPauseStartsAgain) {
    // The values are the rise per play, the highest pitch and the longest gap in seconds that
    // still continues a run.
    library.someSounds[1].pitchClimb = PitchClimb{0.1f, 1.25f, 0.3f};
    auto pitch = [&] {
        AudioSourceObject* s =
            Played([] { SoundsStorage::SomeSoundPlay(SoundType::CollectResource); });
        return s ? s->audioSource->pitch() : -1.f;
    };
    std::vector<float> run;
    for (int i = 0; i < 4; ++i) {
        run.push_back(pitch());
        // A spacing of 0.2 s stays under the 0.3 s gap, so each play goes on climbing: 1.0, 1.1,
        // 1.2, and then 1.3 held at 1.25.
        Step(0.2f);
    }
    EXPECT_NEAR(run[0], 1.f, 1e-5f);
    EXPECT_NEAR(run[1], 1.1f, 1e-5f);
    EXPECT_NEAR(run[2], 1.2f, 1e-5f);
    EXPECT_NEAR(run[3], 1.25f, 1e-5f) << "held at the highest pitch";
    // With the 0.2 s already stepped in the loop, 0.6 s have passed since the last play, twice the
    // allowed gap.
    Step(0.4f);
    EXPECT_NEAR(pitch(), 1.f, 1e-5f) << "a pause starts the run again";
    EXPECT_FLOAT_EQ(
        Played([] { SoundsStorage::SomeSoundPlay(SoundType::Mining); })->audioSource->pitch(), 1.f)
        << "a kind without a climb";
}

TEST_F(SoundManagerTest, TheMusicLoopsInTheHubAndCrossFadesToTheBattleAtALocationChange) {
    Step(1.f);
    EXPECT_TRUE(Music().empty()) << "no music before play starts";
    // This event is what starts the music player. The fade takes 1 s, so half a second later the
    // volume is about half of 0.6.
    GameManager::LevelStartAction.Invoke();
    Step(0.5f);
    auto now = Music();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].first, "melody");
    // One frame of the fade changes the volume by 0.01, so the tolerance allows for about three
    // frames.
    EXPECT_NEAR(now[0].second, 0.3f, 0.03f) << "fading in";
    Step(0.6f);
    EXPECT_NEAR(Music()[0].second, 0.6f, 1e-5f);
    EXPECT_TRUE(SourceOf(SoundType::MainMelody)->audioSource->loop);

    // A location change swaps arrangements: World_01 brings in the battle clip and Hub brings the
    // melody back. Halfway through, one source has fallen from 0.6 to 0.3 while the other has
    // risen from 0 to 0.3.
    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::World_01);
    Step(0.5f);
    now = Music();
    ASSERT_EQ(now.size(), 2u) << "both arrangements sound during the cross-fade";
    for (const auto& [clip, volume] : now)
        EXPECT_NEAR(volume, 0.3f, 0.03f) << clip;
    Step(0.6f);
    now = Music();
    ASSERT_EQ(now.size(), 1u) << "the hub arrangement stopped";
    EXPECT_EQ(now[0].first, "battle");
    EXPECT_NEAR(now[0].second, 0.6f, 1e-5f);

    PlayerController::ChangedPlayerPositionAction.Invoke(WorldType::Hub);
    // Just over the 1 s cross-fade, so the outgoing source has been stopped and freed as well as
    // faded.
    Step(1.1f);
    ASSERT_EQ(Music().size(), 1u);
    EXPECT_EQ(Music()[0].first, "melody");
    EXPECT_EQ(music->Playing(), "melody");
}

// What the settings panel calls: the record changes and the sounds obey in the same frame.
TEST_F(SoundManagerTest, SettingSwitchesAtRunTimeWriteTheRecordAndActAtOnce) {
    // The test keeps its own shared pointer so it can read the recorded calls after the vibrator
    // is installed.
    auto vibrator = std::make_shared<engine::RecordingVibrator>();
    engine::Vibrator::Install(vibrator);
    PlayerStorage storage;
    storage.SetConcretePlayerData(std::make_unique<PlayerData>());
    // A reference into the record that the storage holds, so the checks below see what the
    // controller writes.
    const GameSetting& saved = storage.ConcretePlayerData()->GameSetting;
    GameManager::LevelStartAction.Invoke();
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    // The collect sound lasts 0.5 s and is still playing after 0.1 s. When it is gone below, the
    // switch stopped it and not the end of the clip.
    Step(0.1f);
    ASSERT_EQ(Busy(SoundType::MainMelody), 1);

    GameSettingController::SetSound(storage, false);
    EXPECT_FALSE(saved.IsSoundOn);
    EXPECT_FALSE(SoundManager::CanPlaySounds);
    // No frame is stepped after SetSound, so the sounds must have stopped inside the call.
    EXPECT_EQ(Busy(SoundType::Mining) + Busy(SoundType::CollectResource), 0);
    EXPECT_EQ(Busy(SoundType::MainMelody), 1) << "the music obeys only its own switch";
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    EXPECT_EQ(Busy(SoundType::CollectResource), 0);

    GameSettingController::SetMusic(storage, false);
    EXPECT_FALSE(saved.IsMusicOn);
    EXPECT_EQ(Busy(SoundType::MainMelody), 0);
    Step(1.f);
    EXPECT_EQ(Busy(SoundType::MainMelody), 0) << "the music player waits for the switch";

    GameSettingController::SetMusic(storage, true);
    GameSettingController::SetSound(storage, true);
    EXPECT_TRUE(saved.IsMusicOn && saved.IsSoundOn);
    // One frame is enough for the music player to notice the switch and start again, without a new
    // LevelStartAction.
    Step(kDt);
    EXPECT_EQ(Busy(SoundType::MainMelody), 1) << "the music comes back by itself";
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    EXPECT_EQ(Busy(SoundType::CollectResource), 1);

    GameSettingController::SetVibration(storage, false);
    EXPECT_FALSE(saved.IsVibrationOn);
    ASSERT_EQ(vibrator->Calls().size(), 1u);
    EXPECT_EQ(vibrator->Calls()[0].kind, engine::RecordingVibrator::Kind::Cancel)
        << "a rumble under way stops";
    VibrationController::Vibrate(15);
    // The count is still 1: with the switch off, the request does not reach the vibrator at all.
    EXPECT_EQ(vibrator->Calls().size(), 1u);
    // Replaces the recorder, so it does not stay installed after this test.
    engine::Vibrator::Install(std::make_shared<engine::NullVibrator>());

    // Without a record nothing changes.
    PlayerStorage empty;
    // The storage holds no record here. The static switch, turned on again earlier in this test,
    // must stay on.
    GameSettingController::SetSound(empty, false);
    EXPECT_TRUE(SoundManager::CanPlaySounds);
}

// Whoever turns a switch off, its sounds stop by the next late frame.
TEST_F(SoundManagerTest, ASwitchTurnedOffDirectlySilencesItsSoundsByTheNextFrame) {
    SoundsStorage::SomeSoundPlayContinuous(SoundType::MainMelody, [] { return true; });
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    // Writing the switch directly bypasses the controller, so no stop request is sent. A single
    // frame is shorter than both the 250 ms poll and the rest of the clip, so neither of those can
    // explain the silence.
    SoundManager::CanPlaySounds = false;
    Step(kDt);
    EXPECT_EQ(Busy(SoundType::Mining) + Busy(SoundType::CollectResource), 0);
    EXPECT_EQ(Busy(SoundType::MainMelody), 1);
    SoundManager::CanPlayMusic = false;
    Step(kDt);
    EXPECT_EQ(Busy(SoundType::MainMelody), 0);
}

TEST(SoundsStorageTest, ReadsTheLibraryAndRefusesBadEntriesWithTheirPath) {
    // The kind may be given by name or by number, and 3 reads as CollectResource. The missing
    // soundVolume falls back to 1, and an empty clip list is accepted.
    const char* good = R"({"someSounds": [
        {"soundType": "MainMelody", "soundVolume": 0.5,
         "audioClip": [{"name": "melody", "length": 30}]},
        {"soundType": 3, "audioClip": [{"name": "a", "length": 0.2}, {"name": "b", "length": 0.3}]},
        {"soundType": "MainMelody", "audioClip": []}]})";
    SoundsStorage storage;
    SoundsStorage::LoadJson(engine::JsonReader::ParseText(good, "sounds.json"), "sounds.json",
                            storage);
    ASSERT_EQ(storage.someSounds.size(), 3u);
    const SomeSound* melody = storage.GetConcreteSound(SoundType::MainMelody);
    ASSERT_NE(melody, nullptr);
    EXPECT_EQ(melody, &storage.someSounds[0]) << "the first entry of a kind wins";
    EXPECT_FLOAT_EQ(melody->audioClip[0]->length(), 30.f);
    const SomeSound* collect = storage.GetConcreteSound(SoundType::CollectResource);
    ASSERT_NE(collect, nullptr);
    EXPECT_FLOAT_EQ(collect->soundVolume, 1.f);
    EXPECT_EQ(collect->audioClip.size(), 2u);
    EXPECT_EQ(storage.GetConcreteSound(SoundType::Building), nullptr);
    EXPECT_EQ(collect->pitchClimb.step, 0.f) << "no climb unless asked for";

    const char* music = R"({"someSounds": [
        {"soundType": "MainMelody", "audioClip": [{"name": "calm", "length": 30},
                                                   {"name": "fight", "length": 30}]},
        {"soundType": "CollectResource", "audioClip": [{"name": "tick", "length": 0.1}],
         "pitchClimb": {"step": 0.1, "max": 1.5, "gapSeconds": 0.3}}],
        "musicArrangements": {"hub": "calm", "battle": "fight", "crossFadeSeconds": 1.5}})";
    // Loading into the same storage replaces the earlier entries. If they were appended to,
    // someSounds[1] would still be the old entry without a climb.
    SoundsStorage::LoadJson(engine::JsonReader::ParseText(music, "sounds.json"), "sounds.json",
                            storage);
    EXPECT_EQ(storage.musicArrangements.hub, "calm");
    EXPECT_EQ(storage.musicArrangements.battle, "fight");
    EXPECT_FLOAT_EQ(storage.musicArrangements.crossFadeSeconds, 1.5f);
    EXPECT_FLOAT_EQ(storage.someSounds[1].pitchClimb.max, 1.5f);

    // Pairs a faulty text with the path the error must name, written as keys and array indexes
    // separated by slashes.
    struct Case {
        const char* json;
        const char* path;
    };
    // A missing key is reported at the object that lacks it, as with gapSeconds, and an unknown
    // key at its own path. A climb may not end below 1, the pitch a run starts from. An
    // arrangement must name one of the melody's clips. The last case has no clips at all and still
    // reports the cross-fade time, so that value is checked before the names.
    const Case bad[] = {
        {R"({"someSounds": [{"soundType": "Trumpet"}]})", "/someSounds/0/soundType"},
        {R"({"someSounds": [{"soundType": 99}]})", "/someSounds/0/soundType"},
        {R"({"someSounds": [{"soundType": "Mining", "soundVolume": 2}]})",
         "/someSounds/0/soundVolume"},
        {R"({"someSounds": [{"soundType": "Mining", "audioClip": [{"name": "x", "length": 0}]}]})",
         "/someSounds/0/audioClip/0/length"},
        {R"({"someSounds": [{"soundType": "Mining", "audioClip": [{"name": "", "length": 1}]}]})",
         "/someSounds/0/audioClip/0/name"},
        {R"({"someSounds": [{"soundType": "Mining", "loud": true}]})", "/someSounds/0/loud"},
        {R"({"sounds": []})", "/sounds"},
        {R"({"someSounds": [{"soundType": "Mining", "pitchClimb": {"step": 0, "max": 2,
             "gapSeconds": 1}}]})",
         "/someSounds/0/pitchClimb/step"},
        {R"({"someSounds": [{"soundType": "Mining", "pitchClimb": {"step": 0.1, "max": 0.5,
             "gapSeconds": 1}}]})",
         "/someSounds/0/pitchClimb/max"},
        {R"({"someSounds": [{"soundType": "Mining", "pitchClimb": {"step": 0.1, "max": 2}}]})",
         "/someSounds/0/pitchClimb"},
        {R"({"someSounds": [{"soundType": "MainMelody", "audioClip": [{"name": "hub",
             "length": 1}]}], "musicArrangements": {"hub": "hub", "battle": "fight"}})",
         "/musicArrangements/battle"},
        {R"({"someSounds": [], "musicArrangements": {"hub": "hub", "battle": "hub",
             "crossFadeSeconds": -1}})",
         "/musicArrangements/crossFadeSeconds"},
    };
    for (const Case& c : bad) {
        SoundsStorage out;
        // One entry is put in beforehand, so a load that cleared or partly filled the storage
        // before refusing would change the size checked below.
        out.someSounds.push_back(SomeSound{});
        try {
            SoundsStorage::LoadJson(engine::JsonReader::ParseText(c.json, "sounds.json"),
                                    "sounds.json", out);
            // Reached when the bad text was accepted. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::JsonError& error) {
            EXPECT_EQ(error.Path(), c.path) << c.json;
            EXPECT_EQ(out.someSounds.size(), 1u) << "a refused file changes nothing";
        }
    }
}

}  // namespace
