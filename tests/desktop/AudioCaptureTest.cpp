#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

namespace {

bool HaveCommand(const char* name) {
    std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

std::string Quoted(const std::filesystem::path& path) {
    const std::string text = path.string();
    return "'" + text + "'";
}

// A second of the capture counts as audible from -50 dBFS RMS (a quiet room is about -60).
constexpr double kAudible = 0.00316;

// The window's sound, written by SDL's disk driver as the device would play it.
struct Capture {
    int exitCode = -1;
    std::string err;
    std::vector<double> rmsPerSecond;
    double peak = 0.0;
    bool nonZero = false;
};

// Runs the game with the bot in a 1280x720 window under Xvfb for `seconds` of play, its audio
// going to a file, and reads the file as the format the window says it opened.
Capture RunCaptured(const std::filesystem::path& dir, double seconds) {
    const auto raw = dir / "out.raw";
    const std::string command =
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quoted(raw) +
        " LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' '" +
        std::string(HELIXLAB_BIN) + "' --width 1280 --height 720 --bot --seed 3 --seconds " +
        std::to_string(seconds) + " --data-dir " + Quoted(dir / "data") + " >" +
        Quoted(dir / "out.txt") + " 2>" + Quoted(dir / "err.txt") + " </dev/null";
    Capture c;
    const int status = std::system(command.c_str());
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.err = testutil::ReadAll(dir / "err.txt");
    const std::string bytes = testutil::ReadAll(raw);
    // The one line that names the format; the mixer asks for 48 kHz stereo float.
    if (c.err.find("audio: 48000 Hz, 2 ch, f32") == std::string::npos)
        return c;
    const size_t frames = bytes.size() / (2 * sizeof(float));
    std::vector<float> samples(frames * 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    for (size_t second = 0; (second + 1) * 48000 <= frames; ++second) {
        double sum = 0.0;
        for (size_t i = second * 96000; i < (second + 1) * 96000; ++i) {
            sum += double(samples[i]) * samples[i];
            c.peak = std::max(c.peak, double(std::abs(samples[i])));
            c.nonZero = c.nonZero || samples[i] != 0.f;
        }
        c.rmsPerSecond.push_back(std::sqrt(sum / 96000.0));
    }
    return c;
}

std::string Levels(const std::vector<double>& rms) {
    std::string out;
    char buffer[16];
    for (double r : rms) {
        std::snprintf(buffer, sizeof buffer, " %.0f", 20.0 * std::log10(r + 1e-12));
        out += buffer;
    }
    return out;
}

// Forty seconds of the bot's play in the window are heard: the music from the end of the
// loading screen on, the game's moments over it, and the limiter keeps every peak below full
// scale.
TEST(AudioCaptureTest, ABotsPlayIsHeardAfterTheLoadingScreenUnderXvfb) {
    if (!HaveCommand("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    testutil::ScratchDir dir;
    const Capture c = RunCaptured(dir.Path(), 40.0);
    ASSERT_EQ(c.exitCode, 0) << c.err;
    ASSERT_NE(c.err.find("audio: 48000 Hz, 2 ch, f32"), std::string::npos)
        << "no line naming the audio format: " << c.err;
    ASSERT_GE(c.rmsPerSecond.size(), 38u) << "the capture is short";
    // The game scene opens 4 s after launch and its loading screen lasts about 2 s: the music
    // starts with play, so the first audible second marks the loading screen's end.
    size_t first = 0;
    while (first < c.rmsPerSecond.size() && c.rmsPerSecond[first] < kAudible)
        ++first;
    ASSERT_LE(first, 15u) << "nothing heard after the loading screen; dBFS per second:"
                          << Levels(c.rmsPerSecond);
    size_t audible = 0;
    for (size_t s = first; s < c.rmsPerSecond.size(); ++s)
        audible += c.rmsPerSecond[s] >= kAudible ? 1 : 0;
    const double share = double(audible) / double(c.rmsPerSecond.size() - first);
    EXPECT_GE(share, 0.6) << "dBFS per second:" << Levels(c.rmsPerSecond);
    EXPECT_LT(c.peak, 1.0) << "the output clipped";
    std::printf("audible %zu of %zu seconds after the loading screen; dBFS per second:%s\n",
                audible, c.rmsPerSecond.size() - first, Levels(c.rmsPerSecond).c_str());
}

// With music and sound switched off in the save, the same play writes nothing but silence.
TEST(AudioCaptureTest, MusicAndSoundSwitchedOffInTheSaveAreSilentUnderXvfb) {
    if (!HaveCommand("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    testutil::ScratchDir dir;
    // A first short run writes a save; its switches are then turned off in the store.
    const auto made = testutil::RunHelixlab(
        "--headless --seconds 8 --data-dir " + Quoted(dir / "data"), dir.Path());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const auto store = dir / "data" / "settings.json";
    nlohmann::json settings = nlohmann::json::parse(testutil::ReadAll(store));
    nlohmann::json record =
        nlohmann::json::parse(settings["_playerSave_template"].get<std::string>());
    nlohmann::json& switches = record["<GameSetting>k__BackingField"];
    ASSERT_TRUE(switches.is_object()) << record.dump();
    switches["<IsMusicOn>k__BackingField"] = false;
    switches["<IsSoundOn>k__BackingField"] = false;
    settings["_playerSave_template"] = record.dump();
    {
        std::FILE* f = std::fopen(store.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(settings.dump().c_str(), f);
        std::fclose(f);
    }
    const Capture c = RunCaptured(dir.Path(), 40.0);
    ASSERT_EQ(c.exitCode, 0) << c.err;
    ASSERT_GE(c.rmsPerSecond.size(), 38u) << "the capture is short: " << c.err;
    EXPECT_FALSE(c.nonZero) << "dBFS per second:" << Levels(c.rmsPerSecond);
}

}  // namespace
