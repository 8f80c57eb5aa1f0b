#pragma once

#include <memory>
#include <string>

class AudioMixer;
class ComponentRegistry;

// The sound device, fed by a mixer that becomes the game's audio backend while the device is
// open: the sound service's sources are heard through it.
class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device (48 kHz stereo float) and logs the format it runs at in one
    // line ("audio: 48000 Hz, 2 ch, f32, ..."). Returns false with the reason when there is
    // none; the game goes on without sound.
    bool Open(std::string& reason);
    // Makes the mixer the game's audio backend (after the game's statics were reset).
    void Attach();
    // Puts the silent backend back and closes the device.
    void Close();
    bool IsOpen() const { return device != 0; }
    int SampleRate() const { return rate; }
    // Makes the samples of every clip of the content's sound library now, before play starts.
    void Prepare(const ComponentRegistry& content);
    // Once a frame, after the game's steps: the sources' volumes and pitches and the player's
    // master volume reach the mixer.
    void Sync();

private:
    unsigned device = 0;
    int rate = 0;
    bool subsystem = false;
    std::shared_ptr<AudioMixer> mixer;
};
