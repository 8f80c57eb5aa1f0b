#include "game/presentation/SoundsStorage.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/storage/JsonReader.h"

using engine::JsonReader;

namespace {

void OnlyMembers(const JsonReader& object, std::initializer_list<std::string_view> allowed) {
    for (const std::string& name : object.Keys()) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || name == a;
        if (!known)
            object[name].Fail("unknown member \"" + name + "\"");
    }
}

SoundType ReadType(const JsonReader& node) {
    if (node.Node().is_string()) {
        SoundType value{};
        const std::string name = node.String();
        if (!TryParse(name, value))
            node.Fail("unknown sound type \"" + name + "\"");
        return value;
    }
    const int32_t value = node.Int();
    if (!IsDefined<SoundType>(value))
        node.Fail("unknown sound type " + std::to_string(value));
    return static_cast<SoundType>(value);
}

}  // namespace

void SoundsStorage::SomeSoundPlay(SoundType type) {
    if (SoundManager::PlaySomeSoundOnce.HasListeners())
        SoundManager::PlaySomeSoundOnce.Invoke(type);
}

void SoundsStorage::SomeSoundPlayContinuous(SoundType type, SoundManager::Condition condition) {
    if (SoundManager::PlaySomeSoundContinuous.HasListeners())
        SoundManager::PlaySomeSoundContinuous.Invoke(type, std::move(condition));
}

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
    OnlyMembers(root, {"someSounds"});
    const JsonReader list = root["someSounds"];
    list.ExpectArray();

    std::vector<SomeSound> read;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonReader item = list.At(i);
        item.ExpectObject();
        OnlyMembers(item, {"soundType", "soundVolume", "audioClip"});
        SomeSound sound;
        sound.soundType = ReadType(item["soundType"]);
        sound.soundVolume = item.Float("soundVolume", 1.f);
        if (sound.soundVolume < 0.f || sound.soundVolume > 1.f)
            item["soundVolume"].Fail("expected a volume from 0 to 1");
        if (item.Has("audioClip")) {
            const JsonReader clips = item["audioClip"];
            clips.ExpectArray();
            for (std::size_t c = 0; c < clips.Size(); ++c) {
                const JsonReader clip = clips.At(c);
                clip.ExpectObject();
                OnlyMembers(clip, {"name", "length"});
                const std::string name = clip["name"].String();
                if (name.empty())
                    clip["name"].Fail("a clip name is required");
                const float length = clip["length"].Float();
                if (!(length > 0.f))
                    clip["length"].Fail("expected a length above 0 seconds");
                sound.audioClip.push_back(engine::AudioClip::Make(name, length));
            }
        }
        read.push_back(std::move(sound));
    }
    out.someSounds = std::move(read);
}
