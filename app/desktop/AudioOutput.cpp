#include "app/desktop/AudioOutput.h"

#include <cstring>

#include <SDL2/SDL.h>

namespace {

void FillSilence(void*, Uint8* stream, int length) {
    std::memset(stream, 0, static_cast<size_t>(length));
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
    subsystem = true;
    if (SDL_GetNumAudioDevices(0) <= 0) {
        reason = "no output device";
        Close();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = FillSilence;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        reason = SDL_GetError();
        Close();
        return false;
    }
    rate = have.freq;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioOutput::Close() {
    if (device)
        SDL_CloseAudioDevice(device);
    device = 0;
    if (subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
}
