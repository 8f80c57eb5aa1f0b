/*
 * Runs the helixlab binary with wrong options and unusable input files, and checks that each is
 * refused with exit code 2, a telling message on stderr and no data folder. The bad cases sit in
 * one table and share a scratch folder, so a data folder created by one case would also fail those
 * after it. A second test covers the help and version output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

using testutil::RunHelixlab;

namespace {

struct BadRun {
    const char* name;
    std::string args;         // after --headless --data-dir DATA
    std::string inputFile;    // written to input.jsonl when not empty
    std::string messagePart;  // must appear in stderr
};

class CommandLineTest : public ::testing::Test {
protected:
    testutil::ScratchDir dir;
    std::string Data() const { return (dir / "data").string(); }
};

// Expected positions such as "input.jsonl:3:" count blank lines too: that input has two before the
// faulty one. The limit of a year is 365 * 86400 = 31536000 s, so 31536001 is the first whole
// number beyond it.
TEST_F(CommandLineTest, BadArgumentsAndInputsExitWithTwoAndWriteNothing) {
    const BadRun cases[] = {
        {"unknown option", "--frobnicate", "", "unknown option --frobnicate"},
        {"missing value", "--seconds", "", "option --seconds needs a value"},
        {"bad number", "--seconds abc", "", "--seconds"},
        {"bad seed", "--seed -3", "", "--seed"},
        {"input not json", "--input INPUT", "{\"t\":1,\"key\":\"A\"}\n{oops\n", "input.jsonl:2:"},
        {"input unknown key", "--input INPUT", "{\"t\":1,\"key\":\"Z\"}\n", "input.jsonl:1:"},
        {"input no time", "--input INPUT", "\n\n{\"key\":\"A\"}\n", "input.jsonl:3:"},
        {"input two actions", "--input INPUT", "{\"t\":1,\"key\":\"A\",\"pause\":true}\n",
         "input.jsonl:1:"},
        {"input missing file", "--input " + (dir / "nope.jsonl").string(), "", "nope.jsonl"},
        {"bad content dir", "--content " + (dir / "no-content").string(), "", "no-content"},
        {"seconds beyond a year", "--seconds 1e30", "", "(a year)"},
        {"seconds just past a year", "--seconds 31536001", "", "(a year)"},
        {"screenshot beyond a year", "--screenshot 1e30 shot.png", "", "--screenshot"},
        {"input is a folder", "--input " + dir.Path().string(), "", "is a folder"},
        {"dump into a folder", "--dump-state " + dir.Path().string(), "", "is a folder"},
        {"trace into a folder", "--trace " + dir.Path().string(), "", "is a folder"},
        {"dump into a missing folder", "--dump-state " + (dir / "gone" / "d.json").string(), "",
         "does not exist"},
        {"data dir is a file", "--data-dir " + (dir / "a-file").string(), "", "is not a folder"},
    };
    // Has to exist before the loop, because one case passes this plain file as its data folder.
    testutil::WriteFile(dir / "a-file", "not a folder");
    for (const BadRun& c : cases) {
        std::string args = c.args;
        if (!c.inputFile.empty()) {
            testutil::WriteFile(dir / "input.jsonl", c.inputFile);
            // INPUT stands for a path known only at run time. A case with input text must contain
            // the word, or find returns npos and replace throws.
            args.replace(args.find("INPUT"), 5, (dir / "input.jsonl").string());
        }
        // The case's arguments come after the defaults, so a bad --seconds or --data-dir must be
        // refused even though a good one precedes it. One second keeps a wrongly accepted run
        // short.
        auto r =
            RunHelixlab("--headless --seconds 1 --data-dir '" + Data() + "' " + args, dir.Path());
        EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(Data())) << c.name << " wrote the data dir";
    }
}

TEST_F(CommandLineTest, HelpAndVersion) {
    auto help = RunHelixlab("--help", dir.Path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
    auto version = RunHelixlab("--version", dir.Path());
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 matches only at the very start, which leaves the version number itself
    // open.
    EXPECT_EQ(version.out.rfind("helixlab ", 0), 0u);
}

}  // namespace
