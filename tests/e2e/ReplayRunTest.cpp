#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

using testutil::ReadAll;
using testutil::RunHelixlab;

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The trace's lines, without those of one event.
std::vector<std::string> LinesWithout(const std::string& text, const std::string& event) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"" + event + "\"") == std::string::npos)
            out.push_back(line);
    }
    return out;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A headless run in a scratch folder of its own: its data dir, trace and recording.
struct HeadlessRun {
    testutil::ScratchDir dir;
    testutil::RunResult result;

    explicit HeadlessRun(const std::string& args) {
        result = RunHelixlab(args + " --data-dir '" + (dir / "data").string() + "' --trace '" +
                                 Path("trace.jsonl") + "' --record '" + Path("rec.jsonl") + "'",
                             dir.Path());
    }
    std::string Path(const char* name) const { return (dir.Path() / name).string(); }
    std::string Save() const { return ReadAll(dir.Path() / "data" / "settings.json"); }
    std::string Trace() const { return ReadAll(dir.Path() / "trace.jsonl"); }
    std::string Recording() const { return ReadAll(dir.Path() / "rec.jsonl"); }
};

// Opens the settings with Escape, switches the music off and leaves by the close button; a
// press on the close button once the panel is gone; the focus lost and back.
const char* const kSettingsTimeline =
    "{\"t\":8,\"key\":\"Escape\"}\n"
    "{\"t\":9,\"press\":\"Canvas/SettingsPanel/Container/Music/Switch\"}\n"
    "{\"t\":9.5,\"press\":\"Canvas/SettingsPanel/Container/CloseButton\"}\n"
    "{\"t\":11,\"press\":\"Canvas/SettingsPanel/Container/CloseButton\"}\n"
    "{\"t\":12,\"focus\":false}\n"
    "{\"t\":13,\"focus\":true}\n";

}  // namespace

// Half an hour of the autoplay player, recorded, replays without the player (and without naming
// the seed: the recording names it) to the same settings file, byte for byte, and the same trace
// apart from the player's own "bot" lines.
TEST(ReplayRunTest, AHalfHourBotRunReplaysWithoutTheBotToTheSameSave) {
    HeadlessRun bot("--headless --bot --seed 5 --seconds 1800");
    ASSERT_EQ(bot.result.exitCode, 0) << bot.result.err;
    const std::string recording = bot.Recording();
    ASSERT_EQ(recording.rfind("{\"seed\":5,\"content\":\"", 0), 0u) << recording.substr(0, 200);
    EXPECT_GT(Count(recording, "\"press\":\"Canvas/"), 5) << "the player used the panels";
    EXPECT_GT(Count(recording, "\"release\":true"), 5);

    HeadlessRun replay("--headless --seconds 1800 --input '" + bot.Path("rec.jsonl") + "'");
    ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
    EXPECT_EQ(replay.result.err.find("input line"), std::string::npos) << replay.result.err;
    ASSERT_NE(bot.Save().find("_playerSave_template"), std::string::npos);
    EXPECT_EQ(replay.Save(), bot.Save());
    EXPECT_EQ(LinesWithout(replay.Trace(), "bot"), LinesWithout(bot.Trace(), "bot"));
    EXPECT_NE(replay.Trace().find("\"event\":\"launch\",\"seed\":5"), std::string::npos);
    // A replay recorded again is the same recording.
    EXPECT_EQ(replay.Recording(), recording);
}

// A hand-written timeline presses buttons by their scene path; a press on a hidden one is a
// warning naming the line and nothing happens, so the recording of the run leaves it out and
// still replays to the same save and trace. Focus lost and regained pauses and resumes.
TEST(ReplayRunTest, ATimelineWithPressesRecordsAndReplaysTheSame) {
    testutil::ScratchDir dir;
    WriteFile(dir / "in.jsonl", kSettingsTimeline);
    HeadlessRun first("--headless --seed 3 --seconds 15 --input '" + (dir / "in.jsonl").string() +
                      "'");
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    EXPECT_EQ(Count(first.result.err, "input line"), 1) << first.result.err;
    EXPECT_NE(first.result.err.find("input line 4: the button "
                                    "\"Canvas/SettingsPanel/Container/CloseButton\" is hidden"),
              std::string::npos)
        << first.result.err;
    const nlohmann::json settings = nlohmann::json::parse(first.Save());
    const nlohmann::json save =
        nlohmann::json::parse(settings["_playerSave_template"].get<std::string>());
    EXPECT_EQ(save["<GameSetting>k__BackingField"]["<IsMusicOn>k__BackingField"], false);
    const std::string trace = first.Trace();
    EXPECT_NE(
        trace.find("{\"t\":8.0000,\"event\":\"ShowUIPanelAloneAction\",\"panel\":\"Settings\"}"),
        std::string::npos)
        << trace;
    EXPECT_NE(trace.find("{\"t\":9.5000,\"event\":\"ShowUIPanelAloneAction\",\"panel\":\"Game\"}"),
              std::string::npos);
    EXPECT_NE(trace.find("{\"t\":12.0000,\"event\":\"pause\"}"), std::string::npos);
    EXPECT_NE(trace.find("{\"t\":13.0000,\"event\":\"resume\"}"), std::string::npos);

    const std::string recording = first.Recording();
    EXPECT_EQ(recording.substr(recording.find('\n') + 1),
              "{\"t\":8,\"key\":\"Escape\"}\n"
              "{\"t\":9,\"press\":\"Canvas/SettingsPanel/Container/Music/Switch\"}\n"
              "{\"t\":9.5,\"press\":\"Canvas/SettingsPanel/Container/CloseButton\"}\n"
              "{\"t\":12,\"focus\":false}\n"
              "{\"t\":13,\"focus\":true}\n"
              "{\"t\":15,\"quit\":true}\n");

    // The recording ends itself: no --seconds needed.
    HeadlessRun replay("--headless --input '" + first.Path("rec.jsonl") + "'");
    ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
    EXPECT_EQ(replay.result.err.find("input line"), std::string::npos) << replay.result.err;
    EXPECT_EQ(replay.Save(), first.Save());
    EXPECT_EQ(replay.Trace(), trace);
}

// A recording made with other content or another version says so in one warning, and is played
// all the same; so is a recording played with another seed than its own.
TEST(ReplayRunTest, AReplayOfOtherContentOrVersionWarnsOnceAndPlaysOn) {
    testutil::ScratchDir dir;
    WriteFile(dir / "in.jsonl", kSettingsTimeline);
    HeadlessRun first("--headless --seed 3 --seconds 15 --input '" + (dir / "in.jsonl").string() +
                      "'");
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    std::string recording = first.Recording();
    const size_t end = recording.find('\n');
    WriteFile(dir / "other.jsonl",
              "{\"seed\":3,\"content\":\"0123456789abcdef\",\"version\":\"9.9.9\"}" +
                  recording.substr(end));

    HeadlessRun other("--headless --input '" + (dir / "other.jsonl").string() + "'");
    ASSERT_EQ(other.result.exitCode, 0) << other.result.err;
    EXPECT_EQ(Count(other.result.err, "recording"), 1) << other.result.err;
    EXPECT_NE(other.result.err.find("content 0123456789abcdef"), std::string::npos)
        << other.result.err;
    EXPECT_NE(other.result.err.find("version 9.9.9"), std::string::npos) << other.result.err;
    EXPECT_EQ(other.Save(), first.Save()) << "played on";

    HeadlessRun reseeded("--headless --seed 4 --input '" + first.Path("rec.jsonl") + "'");
    ASSERT_EQ(reseeded.result.exitCode, 0) << reseeded.result.err;
    EXPECT_EQ(Count(reseeded.result.err, "recording"), 1) << reseeded.result.err;
    EXPECT_NE(reseeded.result.err.find("--seed 3"), std::string::npos) << reseeded.result.err;
    EXPECT_NE(reseeded.Trace().find("\"event\":\"launch\",\"seed\":4"), std::string::npos);
}

// A run with the whole hub open (a development option that changes the game) is recorded as
// such and replays with it open.
TEST(ReplayRunTest, ARecordingMadeWithTheHubUnlockedReplaysUnlocked) {
    HeadlessRun unlocked("--headless --bot --unlock-all --seed 2 --seconds 120");
    ASSERT_EQ(unlocked.result.exitCode, 0) << unlocked.result.err;
    EXPECT_NE(unlocked.Recording().find("\"unlockAll\":true"), std::string::npos);
    HeadlessRun replay("--headless --input '" + unlocked.Path("rec.jsonl") + "'");
    ASSERT_EQ(replay.result.exitCode, 0) << replay.result.err;
    HeadlessRun locked("--headless --bot --seed 2 --seconds 120");
    ASSERT_NE(locked.Save(), unlocked.Save()) << "the option changes the game";
    EXPECT_EQ(replay.Save(), unlocked.Save());
}

// Bad timelines are refused before the run, with the file and the line, exit 2, and nothing is
// written; so is a recording that would overwrite its own input.
TEST(ReplayRunTest, RefusesBadTimelinesAtStart) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{\"t\":1,\"key\":\"A\"}\n{\"t\":2,\"key\":\"A\",\"repeat\":3}\n",
         ":2: unknown member \"repeat\""},
        {"{\"t\":5,\"key\":\"A\"}\n\n{\"t\":4,\"key\":\"A\"}\n", ":3: the time goes backwards"},
        {"{\"t\":1,\"stick\":[0,2]}\n", ":1: \"stick\" values must lie in [-1, 1]"},
    };
    for (const Case& c : cases) {
        testutil::ScratchDir dir;
        WriteFile(dir / "in.jsonl", c.text);
        const std::string input = (dir / "in.jsonl").string();
        const testutil::RunResult r =
            RunHelixlab("--headless --seconds 5 --input '" + input + "' --data-dir '" +
                            (dir / "data").string() + "' --record '" + (dir / "rec").string() + "'",
                        dir.Path());
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_NE(r.err.find(input + c.says), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << c.text;
        EXPECT_FALSE(std::filesystem::exists(dir / "rec")) << c.text;
    }

    testutil::ScratchDir dir;
    WriteFile(dir / "in.jsonl", kSettingsTimeline);
    const std::string input = (dir / "in.jsonl").string();
    const testutil::RunResult r =
        RunHelixlab("--headless --seconds 5 --input '" + input + "' --record '" + input +
                        "' --data-dir '" + (dir / "data").string() + "'",
                    dir.Path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("would write over the --input file"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(input), kSettingsTimeline);
}
