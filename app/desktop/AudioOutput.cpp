/*
 * Owns the SDL audio device and the mixer that feeds it. Open starts the device, whose callback
 * then pulls frames from the mixer on SDL's audio thread; Attach routes the game's sources into
 * that same mixer, and Close undoes both. Without an open device, Attach and Sync do nothing.
 */
#include "app/desktop/AudioOutput.h"

#include <cstring>

#include <SDL2/SDL.h>

#include "app/desktop/AudioMixer.h"
#include "engine/audio/AudioBackend.h"

namespace {

void FillFromMixer(void* user, Uint8* stream, int length) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // SDL counts bytes, the mixer stereo frames of two floats: 8192 bytes are 1024 frames.
    mixer->Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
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
    // Noted at once, so that Close, also on the failure paths below, gives the subsystem back
    // exactly once.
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
    // A raw pointer: the mixer must live until the device is closed.
    want.userdata = mixer.get();
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        reason = SDL_GetError();
        Close();
        return false;
    }
    rate = have.freq;
    // SDL opens a device paused; this starts the callback.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioOutput::Attach() {
    if (mixer)
        engine::AudioBackend::Install(mixer);
}

void AudioOutput::Sync() {
    if (mixer)
        mixer->Sync();
}

// The order matters: the game is first turned away from the mixer, then closing the device ends
// the callback, and only then is the mixer let go. Each field is cleared, so a second call, such
// as the destructor's, finds nothing left to do.
void AudioOutput::Close() {
    if (mixer)
        engine::AudioBackend::Install(std::make_shared<engine::NullAudioBackend>());
    if (device)
        SDL_CloseAudioDevice(device);
    device = 0;
    mixer.reset();
    if (subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
}
