#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

#if __has_include(<stb/stb_image.h>)
#define HELIX_HAVE_STB_IMAGE 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop
#endif

namespace {

bool HaveCommand(const char* name) {
    std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

std::string Quoted(const std::filesystem::path& path) {
    const std::string text = path.string();
    return "'" + text + "'";
}

// Runs the game in a 1280x720 window under Xvfb (software GL) on `dir`'s data folder with the
// input timeline `walk` and the further `options`; returns the exit status and leaves the error
// output in `err`.
int RunUnderXvfb(const std::filesystem::path& dir, const std::filesystem::path& walk,
                 const std::string& options, std::string& err) {
    const std::string command =
        "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' '" +
        std::string(HELIXLAB_BIN) + "' --width 1280 --height 720 --data-dir " +
        Quoted(dir / "data") + " --input " + Quoted(walk) + " " + options + " >" +
        Quoted(dir / "out.txt") + " 2>" + Quoted(dir / "err.txt") + " </dev/null";
    const int status = std::system(command.c_str());
    err = testutil::ReadAll(dir / "err.txt");
    return status;
}

#ifdef HELIX_HAVE_STB_IMAGE
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool Load(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 3);
        if (!data)
            return false;
        rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
        return true;
    }
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
    // Mean colour of a block of rows (fractions of the height), per channel.
    void MeanColour(double top, double bottom, double out[3]) const {
        int y0 = static_cast<int>(top * height), y1 = static_cast<int>(bottom * height);
        double sum[3] = {0, 0, 0};
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c)
                    sum[c] += At(x, y)[c];
            }
        }
        double n = static_cast<double>(y1 - y0) * width;
        for (int c = 0; c < 3; ++c)
            out[c] = sum[c] / n;
    }
    // Standard deviation of the luminance over the whole picture.
    double LuminanceDeviation() const {
        double sum = 0, sq = 0;
        size_t n = static_cast<size_t>(width) * height;
        for (size_t i = 0; i < n; ++i) {
            double l = 0.299 * rgb[i * 3] + 0.587 * rgb[i * 3 + 1] + 0.114 * rgb[i * 3 + 2];
            sum += l;
            sq += l * l;
        }
        double mean = sum / static_cast<double>(n);
        return std::sqrt(std::max(0.0, sq / static_cast<double>(n) - mean * mean));
    }
};

// Mean absolute channel difference between a patch of `a` and a patch of `b` of the same size.
// Corners and size are fractions of the picture (a's size).
double PatchDifference(const Picture& a, double ax, double ay, const Picture& b, double bx,
                       double by, double w, double h) {
    int cols = static_cast<int>(w * a.width), rows = static_cast<int>(h * a.height);
    int x0 = static_cast<int>(ax * a.width), y0 = static_cast<int>(ay * a.height);
    int x1 = static_cast<int>(bx * a.width), y1 = static_cast<int>(by * a.height);
    double sum = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const unsigned char* p = a.At(x0 + x, y0 + y);
            const unsigned char* q = b.At(x1 + x, y1 + y);
            for (int c = 0; c < 3; ++c)
                sum += std::abs(p[c] - q[c]);
        }
    }
    return sum / (static_cast<double>(rows) * cols * 3);
}

// The share of a picture's pixels in the colour the camera clears to: sky, where no world is.
double SkyShare(const Picture& p) {
    engine::Color sky = engine::Camera().background;
    std::ifstream in(std::string(HELIX_CONTENT_DIR) + "/scenes/game.json");
    for (const auto& object : nlohmann::json::parse(in)["objects"]) {
        if (object.value("name", "") != "Main Camera" || !object.contains("components"))
            continue;
        for (const auto& c : object["components"]) {
            if (c.value("type", "") == "Camera" && c.contains("background")) {
                const auto& v = c["background"];
                sky = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1.f};
            }
        }
    }
    const int target[3] = {static_cast<int>(std::lround(sky.r * 255.f)),
                           static_cast<int>(std::lround(sky.g * 255.f)),
                           static_cast<int>(std::lround(sky.b * 255.f))};
    size_t count = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.At(x, y);
            count += std::abs(c[0] - target[0]) <= 3 && std::abs(c[1] - target[1]) <= 3 &&
                     std::abs(c[2] - target[2]) <= 3;
        }
    }
    return static_cast<double>(count) / (static_cast<double>(p.width) * p.height);
}

// How many pixels of a disc are light and nearly grey: the on-screen joystick's knob (the
// floors are darker or tinted, a ring's white line is thin).
int KnobPixels(const Picture& p, int cx, int cy, int radius) {
    int count = 0;
    for (int y = cy - radius; y <= cy + radius; ++y) {
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius)
                continue;
            const unsigned char* c = p.At(x, y);
            const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
            count += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2] >= 215.0 && hi - lo <= 12;
        }
    }
    return count;
}
#endif

}  // namespace

// Opens the real window under a virtual X server with Mesa's software OpenGL and reads back
// its screenshots: the loading screen (the game scene shows it from 4 s after launch), the hub
// once play has started, and the first battle, reached by walking the hero from its spawn
// point onto the battle entry zone and then, in the level, into the fight's start trigger.
TEST(DesktopWindowTest, ScreenshotsShowLoadingScreenHubAndBattleUnderXvfb) {
    if (!HaveCommand("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
#ifndef HELIX_HAVE_STB_IMAGE
    GTEST_SKIP() << "stb_image.h (libstb-dev) is not installed to read the screenshots";
#else
    testutil::ScratchDir dir;
    auto loading = dir / "loading.png", hub = dir / "hub.png", battle = dir / "battle.png";
    auto walk = dir / "walk.jsonl", state = dir / "state.json";
    {
        std::FILE* f = std::fopen(walk.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Spawn (0,0,-6) to the entry zone at (0,0,3), stand there; the level's start trigger
        // is 4 m ahead of its spawn point.
        std::fputs(
            "{\"t\":7.0,\"stick\":[0,1]}\n"
            "{\"t\":8.5,\"release\":true}\n"
            "{\"t\":11.2,\"stick\":[0,1]}\n"
            "{\"t\":12.0,\"release\":true}\n",
            f);
        std::fclose(f);
    }
    std::string err;
    const int status =
        RunUnderXvfb(dir.Path(), walk,
                     "--seconds 13.6 --seed 7 --dump-state " + Quoted(state) +
                         " --screenshot 4.6 " + Quoted(loading) + " --screenshot 6.9 " +
                         Quoted(hub) + " --screenshot 13.5 " + Quoted(battle),
                     err);
    if (err.find("this build has no window") != std::string::npos) {
        GTEST_SKIP() << "helixlab was built without SDL2";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    ASSERT_EQ(err.find("running headless"), std::string::npos) << err;
    // The record is saved on the way out, as a closed window does.
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "settings.json")) << err;
    // The walk did lead into the battle level.
    std::string dump = testutil::ReadAll(state);
    ASSERT_NE(dump.find("\"world\":\"World_01\""), std::string::npos) << dump;

    Picture load, play, fight;
    ASSERT_TRUE(load.Load(loading)) << "no loading screenshot; " << err;
    ASSERT_TRUE(play.Load(hub)) << "no hub screenshot; " << err;
    ASSERT_TRUE(fight.Load(battle)) << "no battle screenshot; " << err;
    for (const Picture* p : {&load, &play, &fight}) {
        EXPECT_EQ(p->width, 1280);
        EXPECT_EQ(p->height, 720);
        EXPECT_GT(p->LuminanceDeviation(), 8.0) << "a screenshot is (nearly) one flat colour";
    }
    ASSERT_EQ(load.width, play.width);
    ASSERT_EQ(load.height, play.height);

    // The hub fills the view: beyond its walls lies the ground, not the sky.
    EXPECT_LE(SkyShare(play), 0.05) << "the hub floats in the sky";
    // The loading screen is not the hub, and the battle level is not the hub.
    EXPECT_GT(PatchDifference(load, 0, 0, play, 0, 0, 1, 1), 12.0)
        << "the loading screen and the hub look alike";
    EXPECT_GT(PatchDifference(play, 0, 0.2, fight, 0, 0.2, 1, 0.6), 12.0)
        << "the battle looks like the hub";
    // The soldier is marked in red (the indicator's box) and the fight's start is called out.
    int red = 0;
    for (int y = 0; y < fight.height; ++y) {
        for (int x = 0; x < fight.width; ++x) {
            const unsigned char* c = fight.At(x, y);
            red += c[0] > 180 && c[1] < 70 && c[2] < 70;
        }
    }
    EXPECT_GT(red, 100) << "no red marker or call-out in the battle";
    // The hero's experience bar (a slider at half) shows its fill.
    int fill = 0;
    for (int y = 0; y < fight.height; ++y) {
        for (int x = 0; x < fight.width; ++x) {
            const unsigned char* c = fight.At(x, y);
            fill +=
                std::abs(c[0] - 92) < 24 && std::abs(c[1] - 217) < 24 && std::abs(c[2] - 107) < 24;
        }
    }
    EXPECT_GT(fill, 400) << "no slider fill on the experience bar";
    // The hero's health shows in battle as a ring round its feet in the player's side green,
    // about the middle of the view (the camera follows the hero); in the hub it does not show.
    auto ringGreen = [](const Picture& p) {
        int n = 0;
        for (int y = static_cast<int>(0.4 * p.height); y < static_cast<int>(0.8 * p.height); ++y) {
            for (int x = static_cast<int>(0.3 * p.width); x < static_cast<int>(0.7 * p.width);
                 ++x) {
                const unsigned char* c = p.At(x, y);
                n += c[1] > 150 && c[0] < 130 && c[2] < 140 && c[1] - c[0] > 70 && c[1] - c[2] > 60;
            }
        }
        return n;
    };
    EXPECT_GT(ringGreen(fight), 80) << "no health ring under the hero in battle";
    EXPECT_LT(ringGreen(play), 20) << "a health ring under the hero in the hub";
#endif
}

// Picking something up shows a floating number: a world canvas whose parts are scaled to a
// fraction of a metre. It once covered the whole window in white. After a walk over the
// pick-ups the floor must still be there, looking as it did before.
TEST(DesktopWindowTest, FloorStaysVisibleAfterPickUpsUnderXvfb) {
    if (!HaveCommand("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
#ifndef HELIX_HAVE_STB_IMAGE
    GTEST_SKIP() << "stb_image.h (libstb-dev) is not installed to read the screenshots";
#else
    testutil::ScratchDir dir;
    auto before = dir / "before.png", after = dir / "after.png", walk = dir / "walk.jsonl";
    {
        std::FILE* f = std::fopen(walk.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "{\"t\":7.0,\"stick\":[0.707,0.707]}\n"
            "{\"t\":7.85,\"stick\":[0.447,0.894]}\n"
            "{\"t\":8.3,\"release\":true}\n",
            f);
        std::fclose(f);
    }
    std::string err;
    const int status = RunUnderXvfb(dir.Path(), walk,
                                    "--seconds 10 --seed 7 --screenshot 6.9 " + Quoted(before) +
                                        " --screenshot 9.5 " + Quoted(after),
                                    err);
    if (err.find("this build has no window") != std::string::npos)
        GTEST_SKIP() << "helixlab was built without SDL2";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    // The hero did pick something up: the record holds more than it started with.
    std::string settings = testutil::ReadAll(dir / "data" / "settings.json");
    ASSERT_NE(settings.find(R"(\"inventoryItems\":[{)"), std::string::npos) << settings;

    Picture a, b;
    ASSERT_TRUE(a.Load(before)) << err;
    ASSERT_TRUE(b.Load(after)) << err;
    double floorBefore[3], floorAfter[3];
    // The band above the joystick: floor, walls' feet and props.
    a.MeanColour(0.5, 0.8, floorBefore);
    b.MeanColour(0.5, 0.8, floorAfter);
    for (int c = 0; c < 3; ++c) {
        EXPECT_LT(floorAfter[c], 240.0) << "the lower half is (nearly) white, channel " << c;
        EXPECT_NEAR(floorAfter[c], floorBefore[c], 20.0)
            << "the floor changed colour, channel " << c;
    }
    EXPECT_GT(b.LuminanceDeviation(), 8.0);
#endif
}

// The mutant panel's card shows the body standing on the preview stage, out of the main
// camera's sight, drawn into the card's picture. With the hub opened up, the hero walks from its
// spawn point onto the mutant terminal.
TEST(DesktopWindowTest, MutantCardShowsThePreviewStageUnderXvfb) {
    if (!HaveCommand("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
#ifndef HELIX_HAVE_STB_IMAGE
    GTEST_SKIP() << "stb_image.h (libstb-dev) is not installed to read the screenshots";
#else
    testutil::ScratchDir dir;
    auto card = dir / "card.png", walk = dir / "walk.jsonl";
    {
        std::FILE* f = std::fopen(walk.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Spawn (0,0,-6) to the terminal at (-6,0,-8).
        std::fputs(
            "{\"t\":7.0,\"stick\":[-0.949,-0.316]}\n"
            "{\"t\":8.05,\"release\":true}\n",
            f);
        std::fclose(f);
    }
    std::string err;
    const int status =
        RunUnderXvfb(dir.Path(), walk,
                     "--unlock-all --seconds 10.6 --seed 7 --screenshot 10.5 " + Quoted(card), err);
    if (err.find("this build has no window") != std::string::npos)
        GTEST_SKIP() << "helixlab was built without SDL2";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    Picture p;
    ASSERT_TRUE(p.Load(card)) << err;
    // The card's middle is its dark picture frame; the lit body stands out of it.
    int bright = 0, all = 0;
    for (int y = static_cast<int>(0.2 * p.height); y < static_cast<int>(0.65 * p.height); ++y) {
        for (int x = static_cast<int>(0.34 * p.width); x < static_cast<int>(0.66 * p.width); ++x) {
            const unsigned char* c = p.At(x, y);
            bright += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2] > 80.0;
            ++all;
        }
    }
    EXPECT_GT(bright, all / 12) << "no body in the card's picture";
    EXPECT_LT(bright, all * 9 / 10) << "the card is not open";
#endif
}

// The on-screen joystick shows only while a pointer drags it. Real key presses (xdotool) walk
// the hero west: neither where the joystick rests (the bottom centre) nor where its knob would
// lean holds its picture. Then a mouse drag from the lower half shows it where the press began.
// Near the walls the hub still fills the view.
TEST(DesktopWindowTest, JoystickShowsOnlyWhileAPointerDragsItUnderXvfb) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xdotool"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
#ifndef HELIX_HAVE_STB_IMAGE
    GTEST_SKIP() << "stb_image.h (libstb-dev) is not installed to read the screenshots";
#else
    testutil::ScratchDir dir;
    auto keys = dir / "keys.png", drag = dir / "drag.png", script = dir / "play.sh";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Wall-clock waits: the keys are held from before play starts (6.3 s of game time)
        // until after the first screenshot; the drag lasts past the second.
        std::fprintf(f,
                     "'%s' --width 1280 --height 720 --data-dir '%s' --seconds 14.5 --seed 7 "
                     "--screenshot 8 '%s' --screenshot 13.5 '%s' >'%s' 2>'%s' &\n"
                     "pid=$!\n"
                     "sleep 3; xdotool mousemove 640 200; sleep 1\n"
                     "xdotool keydown Left; sleep 6.5; xdotool keyup Left; sleep 0.5\n"
                     "xdotool mousemove 640 600 mousedown 1; sleep 0.3; xdotool mousemove 640 560\n"
                     "sleep 5; xdotool mouseup 1\n"
                     "wait $pid\n",
                     HELIXLAB_BIN, (dir / "data").c_str(), keys.c_str(), drag.c_str(),
                     (dir / "out.txt").c_str(), (dir / "err.txt").c_str());
        std::fclose(f);
    }
    const std::string command =
        "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' sh " + Quoted(script) +
        " </dev/null";
    const int status = std::system(command.c_str());
    const std::string err = testutil::ReadAll(dir / "err.txt");
    if (err.find("this build has no window") != std::string::npos)
        GTEST_SKIP() << "helixlab was built without SDL2";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    Picture walked, dragged;
    ASSERT_TRUE(walked.Load(keys)) << err;
    ASSERT_TRUE(dragged.Load(drag)) << err;
    // Where the content's joystick rests, and where its knob would lean for the key.
    EXPECT_LT(KnobPixels(walked, 640, 565, 45), 500) << "the joystick shows at rest";
    EXPECT_LT(KnobPixels(walked, 545, 565, 45), 500) << "the joystick follows the keys";
    // The press began at (640, 600) and moved 40 px up: the knob is there.
    EXPECT_GT(KnobPixels(dragged, 640, 560, 45), 700) << "no joystick under the dragging pointer";
    // By now the hero has walked to the west wall, then up to the north wall: the ground
    // beyond the walls fills the view, not the sky.
    EXPECT_LE(SkyShare(walked), 0.05) << "sky beside the hub";
    EXPECT_LE(SkyShare(dragged), 0.05) << "sky beyond the hub";
#endif
}
