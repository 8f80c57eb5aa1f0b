/*
 * Passes sound requests on to the SoundManager events and loads the sound library from JSON. The
 * static request methods need no loaded library: they hand the kind to whoever listens. Loading
 * runs from LoadFile to LoadJson, which builds the sound list first, then checks the music names
 * against it, and fills the caller's object last.
 */
#include "game/presentation/SoundsStorage.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/storage/JsonReader.h"
#include "game/frame/EnumJson.h"

using engine::JsonReader;

// With no listener the request is dropped, not kept for later.
void SoundsStorage::SomeSoundPlay(SoundType type) {
    if (SoundManager::PlaySomeSoundOnce.HasListeners())
        SoundManager::PlaySomeSoundOnce.Invoke(type);
}

void SoundsStorage::SomeSoundPlayAt(SoundType type, engine::Vec3 position) {
    if (SoundManager::PlaySomeSoundAt.HasListeners())
        SoundManager::PlaySomeSoundAt.Invoke(type, position);
}

void SoundsStorage::SomeSoundPlayContinuous(SoundType type, SoundManager::Condition condition) {
    // The condition is moved into the event; with no listener it is discarded without being
    // called.
    if (SoundManager::PlaySomeSoundContinuous.HasListeners())
        SoundManager::PlaySomeSoundContinuous.Invoke(type, std::move(condition));
}

// When a kind is listed twice, the later entry is never returned. The pointer leads into
// someSounds, so it must not be kept across a reload or a change to that vector.
const SomeSound* SoundsStorage::GetConcreteSound(SoundType type) const {
    for (const SomeSound& sound : someSounds) {
        if (sound.soundType == type)
            return &sound;
    }
    return nullptr;
}

void SoundsStorage::LoadFile(const std::filesystem::path& file, SoundsStorage& out) {
    const nlohmann::ordered_json document = JsonReader::ParseFile(file);
    LoadJson(document, file.generic_string(), out);
}

void SoundsStorage::LoadJson(const nlohmann::ordered_json& document, std::string_view file,
                             SoundsStorage& out) {
    JsonReader root(document, std::string(file));
    root.ExpectObject();
    // A new key must be added to this list as well as read below; the same holds for the nested
    // objects.
    root.ExpectOnly({"someSounds", "musicArrangements"});
    const JsonReader list = root["someSounds"];
    list.ExpectArray();

    // Entries gather in a local list, so a fault thrown halfway leaves the caller's library as it
    // was.
    std::vector<SomeSound> read;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonReader item = list.At(i);
        item.ExpectObject();
        item.ExpectOnly({"soundType", "soundVolume", "audioClip", "pitchClimb"});
        SomeSound sound;
        sound.soundType = ReadEnum<SoundType>(item["soundType"], "sound type");
        sound.soundVolume = item.Float("soundVolume", 1.f);
        if (sound.soundVolume < 0.f || sound.soundVolume > 1.f)
            item["soundVolume"].Fail("expected a volume from 0 to 1");
        if (item.Has("audioClip")) {
            const JsonReader clips = item["audioClip"];
            clips.ExpectArray();
            for (std::size_t c = 0; c < clips.Size(); ++c) {
                const JsonReader clip = clips.At(c);
                clip.ExpectObject();
                clip.ExpectOnly({"name", "length"});
                const std::string name = clip["name"].String();
                if (name.empty())
                    clip["name"].Fail("a clip name is required");
                const float length = clip["length"].Float();
                // Written as a negated comparison so that a NaN would be refused too, which length
                // <= 0 would let through.
                if (!(length > 0.f))
                    clip["length"].Fail("expected a length above 0 seconds");
                sound.audioClip.push_back(engine::AudioClip::Make(name, length));
            }
        }
        if (item.Has("pitchClimb")) {
            const JsonReader climb = item["pitchClimb"];
            climb.ExpectObject();
            climb.ExpectOnly({"step", "max", "gapSeconds"});
            sound.pitchClimb.step = climb["step"].Float();
            sound.pitchClimb.max = climb["max"].Float();
            sound.pitchClimb.gapSeconds = climb["gapSeconds"].Float();
            if (!(sound.pitchClimb.step > 0.f))
                climb["step"].Fail("expected a step above 0");
            if (!(sound.pitchClimb.max >= 1.f && sound.pitchClimb.max <= 4.f))
                climb["max"].Fail("expected a highest pitch from 1 to 4");
            if (!(sound.pitchClimb.gapSeconds > 0.f))
                climb["gapSeconds"].Fail("expected a gap above 0 seconds");
        }
        read.push_back(std::move(sound));
    }
    MusicArrangements music;
    if (root.Has("musicArrangements")) {
        const JsonReader node = root["musicArrangements"];
        node.ExpectObject();
        node.ExpectOnly({"hub", "battle", "crossFadeSeconds"});
        music.crossFadeSeconds = node.Float("crossFadeSeconds", music.crossFadeSeconds);
        if (music.crossFadeSeconds < 0.f)
            node["crossFadeSeconds"].Fail("expected a fade of 0 seconds or more");
        // Takes the first MainMelody entry, the same one GetConcreteSound returns. The pointer
        // into read stays valid because the list no longer grows and is moved from only after the
        // last use.
        const SomeSound* melody = nullptr;
        for (const SomeSound& sound : read) {
            if (sound.soundType == SoundType::MainMelody) {
                melody = &sound;
                break;
            }
        }
        // Pairs each key with the field it fills, so both names go through the same check.
        for (auto [key, name] :
             {std::pair{"hub", &music.hub}, std::pair{"battle", &music.battle}}) {
            *name = node[key].String();
            bool found = false;
            // Without a MainMelody entry the loop does not run, found stays false and the name is
            // refused.
            for (size_t c = 0; melody && c < melody->audioClip.size(); ++c)
                found = found || melody->audioClip[c]->name() == *name;
            if (!found)
                node[key].Fail("expected the name of a clip of the MainMelody entry");
        }
    }
    // Both parts are replaced together. A document without musicArrangements resets the names to
    // empty and the fade to 2 seconds, whatever was there before.
    out.someSounds = std::move(read);
    out.musicArrangements = std::move(music);
}
