#pragma once

#include <string>

// The sound device. It plays silence until the game's sound service feeds it clips.
class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device (48 kHz stereo float). Returns false with the reason when there
    // is none; the game goes on without sound.
    bool Open(std::string& reason);
    void Close();
    bool IsOpen() const { return device != 0; }
    int SampleRate() const { return rate; }

private:
    unsigned device = 0;
    int rate = 0;
    bool subsystem = false;
};
