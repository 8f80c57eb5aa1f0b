#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "game/presentation/SoundsStorage.h"
#include "support/SessionFixture.h"

namespace {

class SoundRunTest : public SessionFixture {
protected:
    static const SoundsStorage& LibraryOf() {
        static SoundsStorage library = [] {
            SoundsStorage read;
            SoundsStorage::LoadFile(std::filesystem::path(HELIX_CONTENT_DIR) / "sounds.json", read);
            return read;
        }();
        return library;
    }
    void TearDown() override {
        engine::AudioBackend::Install(std::make_shared<engine::NullAudioBackend>());
    }
    // Plays per clip name over a bot's run of `seconds` of game time.
    std::map<std::string, int> BotRun(double seconds) {
        CommandLine o = Options();
        o.bot = true;
        Begin(o);
        auto recorder = std::make_shared<engine::RecordingAudioBackend>();
        engine::AudioBackend::Install(recorder);
        session->Start();
        RunUntil(seconds);
        std::map<std::string, int> plays;
        for (const auto& call : recorder->Calls()) {
            if (call.kind == engine::RecordingAudioBackend::Kind::Play)
                ++plays[call.clip];
        }
        return plays;
    }
};

// Every kind of sound has an entry of its own in the content's library, with clips no other
// kind uses.
TEST(SoundLibraryTest, EveryKindHasClipsOfItsOwn) {
    SoundsStorage library;
    SoundsStorage::LoadFile(std::filesystem::path(HELIX_CONTENT_DIR) / "sounds.json", library);
    std::map<std::string, SoundType> owner;
    for (const auto& [type, name] : EnumNames<SoundType>::entries) {
        if (type == SoundType::None)
            continue;
        SCOPED_TRACE(name);
        const SomeSound* sound = library.GetConcreteSound(type);
        ASSERT_NE(sound, nullptr) << "no entry";
        EXPECT_FALSE(sound->audioClip.empty()) << "no clip";
        EXPECT_GT(sound->soundVolume, 0.f);
        for (const auto& clip : sound->audioClip) {
            auto [it, fresh] = owner.emplace(clip->name(), type);
            EXPECT_TRUE(fresh) << clip->name() << " is also a clip of " << ToString(it->second);
        }
    }
}

// The game's moments reach the sound service: in twenty minutes of a bot's play, from the hub
// through its first battles, every clip of the library is heard at least once (but the refused
// press's).
TEST_F(SoundRunTest, ABotsPlayHearsEveryClipOfTheLibrary) {
    const std::map<std::string, int> plays = BotRun(1200.0);
    for (const SomeSound& sound : LibraryOf().someSounds) {
        // The bot presses only what it can pay for: a refused press is never its doing.
        if (sound.soundType == SoundType::Refused)
            continue;
        for (const auto& clip : sound.audioClip) {
            auto it = plays.find(clip->name());
            EXPECT_TRUE(it != plays.end())
                << clip->name() << " (" << ToString(sound.soundType) << ") never played";
        }
    }
    // The music loops: a play of its own per location, not one per frame.
    EXPECT_LT(plays.at("hub_melody"), 60);
    EXPECT_LT(plays.at("battle_melody"), 60);
}

}  // namespace
