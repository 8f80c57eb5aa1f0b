#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/storage/JsonReader.h"
#include "engine/time/Clock.h"
#include "game/presentation/AudioSourceObject.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"

namespace {

// A manager with the default 10 sources, a 30 s melody, a 0.5 s collect sound and a 2 s
// mining loop in its library; Upgrade has an entry without clips and Building none at all.
class SoundManagerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("sound");
        engine::Scene::SetCurrent(scene.get());
        library.someSounds = {Sound(SoundType::MainMelody, "melody", 30.f),
                              Sound(SoundType::CollectResource, "collect", 0.5f),
                              Sound(SoundType::Mining, "mining", 2.f),
                              SomeSound{SoundType::Upgrade, 1.f, {}, {}}};
        scene->RegisterTemplate("Source", [](engine::Scene& s, engine::Transform* parent) {
            engine::GameObject* go = s.CreateGameObject("Source", parent);
            go->AddComponent<engine::AudioSource>();
            go->AddComponent<AudioSourceObject>();
            return go;
        });
        scene->BeginBatch();
        engine::GameObject* go = scene->CreateGameObject("Sound");
        manager = go->AddComponent<SoundManager>();
        manager->soundStorageSO = &library;
        manager->audioSourcePrefab = "Source";
        manager->audioParent = &go->transform();
        scene->EndBatch();
    }
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    static SomeSound Sound(SoundType type, const char* clip, float seconds) {
        return SomeSound{type, 0.7f, {engine::AudioClip::Make(clip, seconds)}, {}};
    }
    void Step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i)
            scene->Step(kDt);
    }
    // Seconds until the predicate holds, stepping one frame at a time (at most 5 s).
    template <typename F>
    float SecondsUntil(F done) {
        for (int i = 0; i < 300; ++i) {
            if (done())
                return static_cast<float>(i) * kDt;
            scene->Step(kDt);
        }
        return 1e9f;
    }
    int Busy(SoundType type) const {
        int n = 0;
        for (const AudioSourceObject* s : manager->audioSourceObjects)
            n += (s->IsBusy && s->SourceSoundType == type) ? 1 : 0;
        return n;
    }
    const AudioSourceObject* SourceOf(SoundType type) const {
        for (const AudioSourceObject* s : manager->audioSourceObjects) {
            if (s->SourceSoundType == type)
                return s;
        }
        return nullptr;
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene;
    SoundsStorage library;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, OneShotsTakeFreeSourcesGrowThePoolAndFreeThemAfterTheClip) {
    ASSERT_EQ(manager->audioSourceObjects.size(), 10u);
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
    EXPECT_EQ(Busy(SoundType::CollectResource), 11);
    const float freed = SecondsUntil([&] { return Busy(SoundType::CollectResource) == 0; });
    EXPECT_LE(0.4f + freed, 0.75f + 2 * kDt);
    EXPECT_EQ(manager->audioSourceObjects.size(), 11u) << "the pool never shrinks";
    EXPECT_EQ(first->SourceSoundType, SoundType::None);
}

TEST_F(SoundManagerTest, KindsWithoutClipsPlayNothingAndLeaveTheSourceFree) {
    for (SoundType type : {SoundType::Upgrade, SoundType::Building}) {
        SoundsStorage::SomeSoundPlay(type);
        SoundsStorage::SomeSoundPlayContinuous(type, [] { return true; });
        EXPECT_EQ(Busy(type), 0) << ToString(type);
    }
    for (const AudioSourceObject* s : manager->audioSourceObjects)
        EXPECT_FALSE(s->IsBusy);
    EXPECT_EQ(manager->audioSourceObjects.size(), 10u);
}

TEST_F(SoundManagerTest, ALoopStopsWithin250msOfItsConditionFailing) {
    bool holds = true;
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [&] { return holds; });
    ASSERT_EQ(Busy(SoundType::Mining), 1);
    const AudioSourceObject* source = SourceOf(SoundType::Mining);
    EXPECT_TRUE(source->audioSource->loop);
    Step(3.f);  // longer than the 2 s clip: the loop goes on
    EXPECT_EQ(Busy(SoundType::Mining), 1);
    EXPECT_TRUE(source->audioSource->isPlaying());

    holds = false;
    const float stopped = SecondsUntil([&] { return Busy(SoundType::Mining) == 0; });
    EXPECT_LE(stopped, 0.25f + kDt);
    EXPECT_FALSE(source->audioSource->isPlaying());
    EXPECT_FALSE(source->audioSource->loop);
}

TEST_F(SoundManagerTest, AContinuousRequestForAKindAlreadyPlayingStartsNothing) {
    // Already held as a one-shot, then as a loop.
    SoundsStorage::SomeSoundPlay(SoundType::Mining);
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    EXPECT_EQ(Busy(SoundType::Mining), 1);
    EXPECT_FALSE(SourceOf(SoundType::Mining)->audioSource->loop);

    SoundManager::StopSomeSoundNow.Invoke(SoundType::Mining);
    EXPECT_EQ(Busy(SoundType::Mining), 0);
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    EXPECT_EQ(Busy(SoundType::Mining), 1);
    EXPECT_TRUE(SourceOf(SoundType::Mining)->audioSource->loop);
}

TEST_F(SoundManagerTest, SwitchesFromTheSaveSilenceSoundsAndMusicSeparately) {
    SoundsStorage::SomeSoundPlayContinuous(SoundType::MainMelody, [] { return true; });
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    ASSERT_EQ(Busy(SoundType::MainMelody), 1);
    ASSERT_EQ(Busy(SoundType::Mining), 1);

    // The player storage applies a saved record with sounds off and music on.
    PlayerStorage storage;
    storage.SetConcretePlayerData(std::make_unique<PlayerData>());
    storage.ConcretePlayerData()->GameSetting.SetSoundStatus(false);
    storage.ApplyPlayerSettings();
    ASSERT_FALSE(SoundManager::CanPlaySounds);

    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    EXPECT_EQ(Busy(SoundType::CollectResource), 0) << "a one-shot with sounds off does nothing";
    const float stopped = SecondsUntil([&] { return Busy(SoundType::Mining) == 0; });
    EXPECT_LE(stopped, 0.25f + kDt) << "a running loop stops within 250 ms";
    Step(1.f);
    EXPECT_EQ(Busy(SoundType::MainMelody), 1) << "the music obeys only the music switch";

    storage.ConcretePlayerData()->GameSetting.SetMusicStatus(false);
    storage.ApplyPlayerSettings();
    const float musicStopped = SecondsUntil([&] { return Busy(SoundType::MainMelody) == 0; });
    EXPECT_LE(musicStopped, 0.25f + kDt);
    SoundsStorage::SomeSoundPlay(SoundType::MainMelody);
    EXPECT_EQ(Busy(SoundType::MainMelody), 0);
}

TEST_F(SoundManagerTest, StopRequests) {
    SoundsStorage::SomeSoundPlayContinuous(SoundType::MainMelody, [] { return true; });
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);

    SoundManager::StopAllSoundWithoutMelodyNow.Invoke();
    EXPECT_EQ(Busy(SoundType::MainMelody), 1) << "the music source stays busy";
    EXPECT_EQ(Busy(SoundType::Mining), 0);
    EXPECT_EQ(Busy(SoundType::CollectResource), 0);

    SoundManager::StopAllSoundNow.Invoke();
    EXPECT_EQ(Busy(SoundType::MainMelody), 0);
    for (const AudioSourceObject* s : manager->audioSourceObjects)
        EXPECT_FALSE(s->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, AStoppedLoopsRoutineDoesNotStopTheNextPlayOnItsSource) {
    bool first = true;
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [&] { return first; });
    SoundManager::StopSomeSoundNow.Invoke(SoundType::Mining);
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    first = false;  // the first loop's routine ends now, its play long gone
    Step(1.f);
    EXPECT_EQ(Busy(SoundType::Mining), 1);
}

TEST_F(SoundManagerTest, ListensOnlyWhileEnabledAndDestroyingItCancelsLoopsWithoutStopping) {
    manager->SetEnabled(false);
    EXPECT_FALSE(SoundManager::PlaySomeSoundOnce.HasListeners());
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);  // nobody listens: nothing
    EXPECT_EQ(Busy(SoundType::CollectResource), 0);
    manager->SetEnabled(true);

    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return false; });
    EXPECT_EQ(Busy(SoundType::Mining), 0) << "a condition false at once stops it at once";
    bool asked = false;
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [&] {
        asked = true;
        return true;
    });
    scene->Destroy(&manager->gameObject());
    scene->Step(kDt);
    asked = false;
    Step(1.f);
    EXPECT_FALSE(asked) << "the loop's routine ended with the manager";
    EXPECT_FALSE(SoundManager::PlaySomeSoundOnce.HasListeners());
}

TEST_F(SoundManagerTest, FailuresAreLoggedAndTheGameGoesOn) {
    manager->soundStorageSO = nullptr;
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    SoundsStorage::SomeSoundPlayContinuous(SoundType::Mining, [] { return true; });
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Problem with SoundManager - "));
}

TEST(SoundsStorageTest, ReadsTheLibraryAndRefusesBadEntriesWithTheirPath) {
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

    struct Case {
        const char* json;
        const char* path;
    };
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
    };
    for (const Case& c : bad) {
        SoundsStorage out;
        out.someSounds.push_back(SomeSound{});
        try {
            SoundsStorage::LoadJson(engine::JsonReader::ParseText(c.json, "sounds.json"),
                                    "sounds.json", out);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::JsonError& error) {
            EXPECT_EQ(error.Path(), c.path) << c.json;
            EXPECT_EQ(out.someSounds.size(), 1u) << "a refused file changes nothing";
        }
    }
}

}  // namespace
