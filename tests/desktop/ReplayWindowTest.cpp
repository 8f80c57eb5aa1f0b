#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"
#include "support/WindowSession.h"

using nlohmann::json;
using testutil::CentreOf;
using testutil::HaveCommand;
using testutil::WindowSession;

namespace {

// The centre of the first button named `name` in a "ui" line, as "x y"; empty when none.
std::string CentreOfNamed(const json& ui, const std::string& name) {
    for (const json& w : ui.value("widgets", json::array())) {
        if (w.value("kind", "") == "button" && w.value("name", "") == name &&
            w.value("interactable", false)) {
            const json& r = w["rect"];
            return std::to_string(r[0].get<int>() + r[2].get<int>() / 2) + " " +
                   std::to_string(r[1].get<int>() + r[3].get<int>() / 2);
        }
    }
    return "";
}

// The trace's lines without those only the window writes (the "ui" lines).
std::vector<std::string> GameLines(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"ui\"") == std::string::npos)
            out.push_back(line);
    }
    return out;
}

int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace

// A person plays a minute in the window, with real key presses, a mouse drag on the joystick
// and clicks: walks into the Store's ring, leaves by its close button, opens the settings with
// Escape, switches the music off and leaves them, drags the stick, and adds XP with Shift+A. The
// recording of that minute, replayed headless, ends in the same settings file, byte for byte, and
// writes the same trace apart from the window's own "ui" lines.
TEST(ReplayWindowTest, AMinuteRecordedInTheWindowReplaysHeadlessToTheSameSaveAndTraceUnderXvfb) {
    if (!HaveCommand("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveCommand("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    testutil::ScratchDir dir;
    const std::string recording = (dir.Path() / "play.jsonl").string();
    WindowSession game(dir.Path());
    ASSERT_TRUE(game.Start({"--seconds", "60", "--record", recording}));
    ASSERT_TRUE(game.Focus()) << "no window: " << game.Tail();
    ASSERT_FALSE(game.WaitForUi("Game", 60).is_null()) << "play did not start:\n" << game.Tail();
    ASSERT_TRUE(game.Focus());

    ASSERT_TRUE(game.Xdo("keydown s sleep 0.4 keyup s keydown d sleep 1.2 keyup d"));
    json store = game.WaitForUi("Store", 15);
    ASSERT_FALSE(store.is_null()) << "the Store panel did not open:\n" << game.Tail();
    const std::string close = CentreOf(store, "close");
    ASSERT_FALSE(close.empty()) << store.dump();
    ASSERT_TRUE(game.Xdo("mousemove " + close + " click 1 mousemove 10 10"));
    ASSERT_FALSE(game.WaitForShown("Game", 10).is_null()) << game.Tail();

    ASSERT_TRUE(game.Xdo("key Escape"));
    json settings = game.WaitForUi("Settings", 15);
    ASSERT_FALSE(settings.is_null()) << "Escape did not open the settings:\n" << game.Tail();
    const std::string music = CentreOfNamed(settings, "Switch");
    const std::string leave = CentreOf(settings, "close");
    ASSERT_FALSE(music.empty() || leave.empty()) << settings.dump();
    ASSERT_TRUE(game.Xdo("mousemove " + music + " click 1 sleep 0.3 mousemove " + leave +
                         " click 1 mousemove 10 10"));
    ASSERT_FALSE(game.WaitForShown("Game", 10).is_null()) << game.Tail();

    // A drag on the lower part of the screen steers; then the developer's XP key.
    ASSERT_TRUE(
        game.Xdo("mousemove 640 560 mousedown 1 mousemove 640 520 sleep 0.3 "
                 "mousemove 700 500 sleep 0.5 mouseup 1 mousemove 10 10 "
                 "key shift+a"));

    ASSERT_EQ(game.WaitForExit(300), 0) << "the window did not end at 60 s:\n" << game.Tail();
    const std::string recorded = testutil::ReadAll(recording);
    EXPECT_GE(CountLines(recorded, "\"press\":\"Canvas/StorePanel/Container/CloseButton\""), 1)
        << recorded.substr(0, 2000);
    EXPECT_GE(CountLines(recorded, "\"press\":\"Canvas/SettingsPanel/Container/Music/Switch\""), 1);
    EXPECT_EQ(CountLines(recorded, "\"key\":\"Escape\""), 1);
    EXPECT_EQ(CountLines(recorded, "\"key\":\"A\""), 1);
    EXPECT_GE(CountLines(recorded, "\"release\":true"), 2);
    EXPECT_EQ(CountLines(recorded, "\"quit\":true"), 1);

    testutil::ScratchDir replay;
    const testutil::RunResult run =
        testutil::RunHelixlab("--headless --input '" + recording + "' --seconds 60 --data-dir '" +
                                  (replay.Path() / "data").string() + "' --trace '" +
                                  (replay.Path() / "trace.jsonl").string() + "'",
                              replay.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("recording"), std::string::npos) << run.err;
    const std::string windowSave = testutil::ReadAll(dir.Path() / "data" / "settings.json");
    ASSERT_NE(windowSave.find("_playerSave_template"), std::string::npos);
    EXPECT_EQ(testutil::ReadAll(replay.Path() / "data" / "settings.json"), windowSave);
    const std::vector<std::string> windowTrace =
        GameLines(testutil::ReadAll(dir.Path() / "trace.jsonl"));
    const std::vector<std::string> replayTrace =
        GameLines(testutil::ReadAll(replay.Path() / "trace.jsonl"));
    EXPECT_EQ(replayTrace, windowTrace);
}
