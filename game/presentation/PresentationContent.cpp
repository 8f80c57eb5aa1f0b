/*
 * Ties the sound components and the sound library to the content system. The library object must
 * exist while content is being read, so that fields can refer to it, but its data arrives later,
 * in the AfterLoad step.
 */
#include "game/presentation/PresentationContent.h"

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "game/presentation/AudioSourceObject.h"
#include "game/presentation/MusicPlayer.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/SoundsStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"

void RegisterPresentationContent(ComponentRegistry& r) {
    // A library already known under this name is reused; otherwise the registry makes and owns
    // one.
    SoundsStorage* library = r.FindAsset<SoundsStorage>(SoundsStorageAsset);
    if (!library)
        library = &r.OwnedAsset<SoundsStorage>(SoundsStorageAsset);
    r.AfterLoad([library](const ContentLoader& loader) {
        // The file is read into a local first and its two members are then moved over. The library
        // keeps its address, so pointers taken before the load stay good, and an exception from
        // LoadFile leaves its old data in place.
        SoundsStorage read;
        SoundsStorage::LoadFile(loader.ContentDir() / SoundsStorageFile, read);
        library->someSounds = std::move(read.someSounds);
        library->musicArrangements = std::move(read.musicArrangements);
    });

    // The strings are the names used in content, so renaming a member must leave its string alone.
    r.Register<engine::AudioSource>("AudioSource")
        .Field("loop", &engine::AudioSource::loop)
        .Field("volume", &engine::AudioSource::volume)
        .Field("mute", &engine::AudioSource::mute)
        .Field("playOnAwake", &engine::AudioSource::playOnAwake);
    r.Register<AudioSourceObject>("AudioSourceObject")
        .Field("dellayToCheskSoundMs", &AudioSourceObject::dellayToCheskSoundMs);
    r.Register<SoundManager>("SoundManager")
        .Field("soundStorageSO", &SoundManager::soundStorageSO)
        .TemplateName("audioSourcePrefab", &SoundManager::audioSourcePrefab)
        .Field("audioParent", &SoundManager::audioParent)
        .Field("deffaultAudioSourcesCount", &SoundManager::deffaultAudioSourcesCount)
        .Field("dellayToCheskSoundMs", &SoundManager::dellayToCheskSoundMs)
        .Field("fullVolumeDistance", &SoundManager::fullVolumeDistance)
        .Field("silentDistance", &SoundManager::silentDistance);
    // No fields: the arrangements and fade time come from the library of the SoundManager beside
    // it.
    r.Register<MusicPlayer>("MusicPlayer");
}
