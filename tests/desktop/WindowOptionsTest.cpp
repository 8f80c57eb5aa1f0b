/*
 * Checks the window-related options at two levels. The first two tests call the parser in-process
 * and look at the filled options or the error text. The last two launch the helixlab program
 * through a shell and judge it by exit status, stderr and the files left in a scratch directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/CommandLine.h"
#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

namespace {

// Takes the arguments by value so that putting a program name in front, where argv[0] is expected,
// leaves the caller's list unchanged.
bool Parse(std::vector<const char*> args, CommandLine& out, std::string& error) {
    args.insert(args.begin(), "helixlab");
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(), out, error);
}

}  // namespace

TEST(WindowOptionsTest, ScreenshotsFramesAndSizeParse) {
    CommandLine options;
    std::string error;
    ASSERT_TRUE(Parse({"--screenshot", "2", "a.png", "--frames", "600", "--screenshot", "0.5",
                       "b.png", "--width", "800", "--height", "600", "--seconds", "3"},
                      options, error))
        << error;
    // Both screenshots are kept in command-line order, not sorted by time: 2.0 comes before 0.5.
    // The size is asserted first because the lines below index the list.
    ASSERT_EQ(options.screenshots.size(), 2u);
    EXPECT_EQ(options.screenshots[0].time, 2.0);
    EXPECT_EQ(options.screenshots[0].path, "a.png");
    EXPECT_EQ(options.screenshots[1].time, 0.5);
    EXPECT_EQ(options.screenshots[1].path, "b.png");
    EXPECT_EQ(options.frames, 600);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.seconds, 3.0);
}

TEST(WindowOptionsTest, BadWindowOptionsAreRefusedNamingTheOption) {
    struct Case {
        std::vector<const char*> args;
        const char* messagePart;
    };
    // A screenshot takes two values, so a time without a path fails with the same message as no
    // value at all. 99999999999 is a whole number but does not fit a 32-bit int.
    const Case cases[] = {
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "2"}, "--screenshot needs a value"},
        {{"--screenshot", "-1", "a.png"}, "--screenshot"},
        {{"--screenshot", "nan", "a.png"}, "--screenshot"},
        {{"--screenshot", "2", ""}, "non-empty"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "99999999999"}, "--frames"},
        {{"--width", "10"}, "--width"},
        {{"--height", "big"}, "--height"},
    };
    for (const Case& c : cases) {
        CommandLine options;
        std::string error;
        EXPECT_FALSE(Parse(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.args[0] << ": " << error;
    }
}

// Asking the headless runner for window output is a mistake, not a silent success.
TEST(WindowOptionsTest, HeadlessRefusesScreenshotsAndFrames) {
    testutil::ScratchDir dir;
    // The second element is spelled as std::string because a braced list in a range-for needs one
    // common element type.
    for (std::string extra :
         {"--screenshot 1 '" + (dir / "x.png").string() + "'", std::string("--frames 10")}) {
        auto r = testutil::RunHelixlab(
            "--headless --seconds 1 --data-dir '" + (dir / "data").string() + "' " + extra,
            dir.Path());
        EXPECT_EQ(r.exitCode, 2) << extra << ": " << r.err;
        EXPECT_NE(r.err.find("need the window"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
    }
}

// Without a display the window is not opened: one line says so and the run goes on headless.
TEST(WindowOptionsTest, NoDisplayRunsHeadlessWithOneLine) {
    testutil::ScratchDir dir;
    // Only the child loses the two display variables; the test's own environment stays as it was.
    // Stderr goes to a file so it can be read after the run.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(HELIXLAB_BIN) +
                          "' --seconds 7 --data-dir '" + (dir / "data2").string() + "' 2>'" +
                          (dir / "err.txt").string() + "' >/dev/null </dev/null";
    // std::system gives a wait status, not an exit code, so WIFEXITED has to hold before
    // WEXITSTATUS means anything.
    int status = std::system(command.c_str());
    std::string err = testutil::ReadAll(dir / "err.txt");
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    EXPECT_NE(err.find("running headless"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::exists(dir / "data2" / "settings.json")) << err;
}
