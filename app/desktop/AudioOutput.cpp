/*
 * Opens an SDL audio device whose callback pulls stereo float samples from a shared AudioMixer,
 * and swaps that mixer in and out as the engine's audio backend. Open creates the mixer and starts
 * the device. Prepare, Attach and Sync then work on that mixer, and do nothing while there is
 * none. Close undoes whatever part of Open was reached, so the failure paths and the destructor
 * share it.
 */
#include "app/desktop/AudioOutput.h"

#include <cstdio>
#include <cstring>

#include <SDL2/SDL.h>

#include "app/desktop/AudioMixer.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "game/presentation/PresentationContent.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/WindowSettings.h"
#include "game/scene/ComponentRegistry.h"

namespace {

void FillFromMixer(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // SDL gives the length in bytes and the mixer wants stereo frames of two floats, so 8192 bytes
    // become 1024 frames.
    mixer->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

const char* FormatName(SDL_AudioFormat format) {
    switch (format) {
        case AUDIO_F32LSB:
        case AUDIO_F32MSB:
            return "f32";
        case AUDIO_S32LSB:
        case AUDIO_S32MSB:
            return "s32";
        case AUDIO_S16LSB:
        case AUDIO_S16MSB:
            return "s16";
        case AUDIO_U16LSB:
        case AUDIO_U16MSB:
            return "u16";
        case AUDIO_S8:
            return "s8";
        case AUDIO_U8:
            return "u8";
        default:
            return "unknown format";
    }
}

}  // namespace

AudioOutput::~AudioOutput() {
    Close();
}

bool AudioOutput::Open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // Set before the later checks, so that Close balances the SDL_InitSubSystem call even when no
    // device opens.
    subsystem = true;
    if (SDL_GetNumAudioDevices(0) <= 0) {
        reason = "no output device";
        Close();
        return false;
    }
    // The mixer is made for the rate asked for; the device converts if it runs at another.
    mixer = std::make_shared<AudioMixer>(48000);
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = FillFromMixer;
    want.userdata = mixer.get();
    // Zero allowed changes makes SDL convert for the hardware, so the callback can count on the
    // float stereo layout it casts to.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        reason = SDL_GetError();
        Close();
        return false;
    }
    rate = have.freq;
    char line[160];
    const char* driver = SDL_GetCurrentAudioDriver();
    std::snprintf(line, sizeof line, "audio: %d Hz, %d ch, %s, %d-frame buffer (%s driver)",
                  have.freq, have.channels, FormatName(have.format), have.samples,
                  driver ? driver : "unknown");
    engine::Log::Info(line);
    // SDL opens devices paused; the callback starts pulling samples from here.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioOutput::Prepare(const ComponentRegistry& content) {
    const auto* library = content.FindAsset<SoundsStorage>(SoundsStorageAsset);
    if (!mixer || !library)
        return;
    for (const SomeSound& sound : library->someSounds) {
        for (const auto& clip : sound.audioClip)
            mixer->Prepare(clip);
    }
}

void AudioOutput::Attach() {
    if (mixer)
        engine::AudioBackend::Install(mixer);
}

void AudioOutput::Sync() {
    if (!mixer)
        return;
    mixer->Sync();
    mixer->SetMasterVolume(WindowSettings::MasterVolume);
}

void AudioOutput::Close() {
    if (mixer)
        engine::AudioBackend::Install(std::make_shared<engine::NullAudioBackend>());
    // Closing the device ends the callback, which holds only a raw pointer to the mixer, so this
    // must come before the reset below.
    if (device)
        SDL_CloseAudioDevice(device);
    device = 0;
    mixer.reset();
    if (subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
}
