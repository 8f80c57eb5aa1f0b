/*
 * Runs the helixlab binary as a lab, playing a range of seeds on several jobs, and checks the
 * summary, the per-seed folders and the comparison of two summaries. Refused options must leave no
 * folder behind, a good lab must give the same saves on any number of jobs, and a lab with failing
 * seeds must still write its summary. Exit code 2 means the command was refused, while 1 means the
 * lab ran and seeds failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

using testutil::ReadAll;
using testutil::RunHelixlab;

namespace {

namespace fs = std::filesystem;

class LabRunTest : public ::testing::Test {
protected:
    testutil::ScratchDir dir;
    // Only builds the path and creates nothing, so a test can check whether the binary made the
    // folder.
    std::string Lab(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(LabRunTest, BadLabAndCompareOptionsExitWithTwoAndRunNothing) {
    const std::string lab = Lab("lab");
    testutil::WriteFile(dir / "a-file", "not a folder");
    struct Case {
        const char* name;
        std::string args;
        const char* messagePart;
    };
    // Ranges include both ends: 0..100000 is 100001 seeds, one more than allowed. Several cases
    // are valid apart from one option, so the message must name the option in conflict.
    const Case cases[] = {
        {"range backwards", "--bot --seeds 9..3 --report " + lab, "--seeds needs a range"},
        {"range with a dash", "--bot --seeds 1-5 --report " + lab, "not '1-5'"},
        {"range not numbers", "--bot --seeds a..b --report " + lab, "--seeds needs a range"},
        {"range too long", "--bot --seeds 0..100000 --report " + lab, "at most 100000 seeds"},
        {"no jobs", "--bot --seeds 1..3 --jobs 0 --report " + lab, "--jobs needs a whole number"},
        {"jobs not a number", "--bot --seeds 1..3 --jobs two --report " + lab, "--jobs"},
        {"no report", "--bot --seeds 1..3", "--seeds needs --bot and --report"},
        {"no bot", "--seeds 1..3 --report " + lab, "--seeds needs --bot and --report"},
        {"jobs alone", "--bot --jobs 2", "--jobs needs --seeds"},
        {"one seed too", "--bot --seeds 1..3 --seed 4 --report " + lab,
         "--seed does not go with --seeds"},
        {"data dir too", "--bot --seeds 1..3 --data-dir " + lab + " --report " + lab,
         "--data-dir does not go with --seeds"},
        {"report is a file", "--bot --seeds 1..3 --report " + Lab("a-file"), "is a file"},
        {"content missing", "--bot --seeds 1..3 --content " + Lab("none") + " --report " + lab,
         "is not a folder"},
        {"compare one file", "--compare " + lab, "--compare needs two summary files"},
        {"compare with a run", "--bot --compare a.json b.json", "runs no game"},
        {"compare missing file", "--compare " + Lab("a.json") + " " + Lab("b.json"), "a.json"},
    };
    for (const Case& c : cases) {
        // No --data-dir is added here, unlike in a single run, because --seeds refuses it and
        // would hide the error under test.
        auto r = RunHelixlab("--headless " + c.args, dir.Path());
        EXPECT_EQ(r.exitCode, 2) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << c.name << ": " << r.err;
        // The cases share this path, so a folder written by one of them would fail the later ones
        // too.
        EXPECT_FALSE(fs::exists(lab)) << c.name << " wrote the lab's folder";
    }
    auto help = RunHelixlab("--help", dir.Path());
    EXPECT_NE(help.out.find("--seeds A..B"), std::string::npos);
    EXPECT_NE(help.out.find("(default 3600)"), std::string::npos) << help.out;
}

// Three short runs on three jobs and again on one: the files are there, agree with the
// reports, and each seed's save is the same on one job or many.
TEST_F(LabRunTest, ShortLabWritesConsistentFilesAndSeedsAreDeterministicOnAnyJobs) {
    const std::string many = Lab("many"), one = Lab("one");
    auto r = RunHelixlab("--headless --bot --seeds 21..23 --jobs 3 --seconds 90 --report " + many,
                         dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Not a terminal: a plain line per seed.
    for (const char* seed : {"seed 21 done", "seed 22 done", "seed 23 done"})
        EXPECT_NE(r.err.find(seed), std::string::npos) << r.err;
    // Identical to the first lab except for the number of jobs and the folder, so a difference
    // between the saves can only come from how the seeds were scheduled.
    auto r1 = RunHelixlab("--headless --bot --seeds 21..23 --jobs 1 --seconds 90 --report " + one,
                          dir.Path());
    ASSERT_EQ(r1.exitCode, 0) << r1.err;

    const auto summary = nlohmann::json::parse(ReadAll(fs::path(many) / "summary.json"));
    EXPECT_EQ(summary["seeds"]["runs"], 3);
    EXPECT_EQ(summary["seeds"]["failed"], 0);
    EXPECT_EQ(summary["jobs"], 3);
    EXPECT_EQ(summary["seconds"], 90.0);
    const std::string svg = ReadAll(fs::path(many) / "summary.svg");
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    // Each milestone's count is the number of reports that have it, and its times are ordered.
    std::map<std::string, int> rooms;
    for (int seed = 21; seed <= 23; ++seed) {
        const fs::path seedDir = fs::path(many) / ("seed-" + std::to_string(seed));
        const auto report = nlohmann::json::parse(ReadAll(seedDir / "report.json"));
        EXPECT_EQ(report["seed"], seed);
        for (const auto& e : report["events"]) {
            if (e["event"] == "room")
                ++rooms["room " + e["room"].get<std::string>()];
        }
        const std::string save = ReadAll(seedDir / "settings.json");
        // Two empty texts would pass the comparison below, so the save must have content first.
        EXPECT_FALSE(save.empty()) << seed;
        EXPECT_EQ(save, ReadAll(fs::path(one) / ("seed-" + std::to_string(seed)) / "settings.json"))
            << "seed " << seed << " saved differently on one job";
    }
    ASSERT_FALSE(rooms.empty()) << "90 s of play open the first room";
    int checked = 0;
    for (const auto& m : summary["milestones"]) {
        EXPECT_GE(m["reached"].get<int>(), 1);
        EXPECT_LE(m["reached"].get<int>(), 3);
        // A percentile may be something other than a number, and get<double>() would then throw,
        // so a pair is compared only when both are numbers.
        if (m["p10"].is_number() && m["median"].is_number()) {
            EXPECT_LE(m["p10"].get<double>(), m["median"].get<double>()) << m.dump();
        }
        if (m["median"].is_number() && m["p90"].is_number()) {
            EXPECT_LE(m["median"].get<double>(), m["p90"].get<double>()) << m.dump();
        }
        // Milestones that are not rooms have no count to compare with. A room opened by all three
        // seeds has to show 3 as reached.
        if (rooms.count(m["id"])) {
            EXPECT_EQ(m["reached"], rooms[m["id"]]) << m.dump();
            ++checked;
        }
    }
    // The loop sees only what the summary lists. Comparing the number of matches with the number
    // of rooms also catches a room that the reports have and the summary leaves out.
    EXPECT_EQ(checked, static_cast<int>(rooms.size()));
    // Samples are a minute apart, so a 90 s run has them at 0 and 60 s; the next would fall at 120
    // s.
    EXPECT_EQ(summary["held"]["t"].size(), 2u) << "0 and 60 s";
    EXPECT_GT(summary["runs"][0]["peakKiB"].get<long>(), 0);

    // A summary compared with itself changes nothing.
    auto same =
        RunHelixlab("--compare " + many + "/summary.json " + one + "/summary.json", dir.Path());
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_NE(same.out.find("earlier in B (0)"), std::string::npos) << same.out;
    EXPECT_NE(same.out.find("later in B (0)"), std::string::npos) << same.out;
    const std::string digest = summary["contentDigest"];
    EXPECT_EQ(digest.size(), 16u);
    // The comparison has to print the digest recorded in the summary, which ties its output to the
    // content that was played.
    EXPECT_NE(same.out.find("content " + digest), std::string::npos) << same.out;
}

// Breaks the content so that every seed fails, then follows the failure from the lab's stderr
// through the summary to the seed's own log.
TEST_F(LabRunTest, FailedSeedsAreReportedAndTheExitCodeSaysSo) {
    const fs::path content = dir / "content";
    // Works on a copy, so that damaging balance.json leaves the real content untouched for other
    // tests.
    fs::copy(HELIX_CONTENT_DIR, content, fs::copy_options::recursive);
    testutil::WriteFile(content / "balance.json", "{oops");
    const std::string lab = Lab("lab");
    auto r = RunHelixlab("--headless --bot --seeds 4..5 --jobs 2 --seconds 5 --content " +
                             content.string() + " --report " + lab,
                         dir.Path());
    // The lab itself ends with 1, while the 2 reported for each seed is the exit code of that
    // seed's own run.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("seed 4 failed: exit code 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2 of 2 seeds failed: 4, 5"), std::string::npos) << r.err;
    const auto summary = nlohmann::json::parse(ReadAll(fs::path(lab) / "summary.json"));
    EXPECT_EQ(summary["seeds"]["failed"], 2);
    ASSERT_EQ(summary["runs"].size(), 2u);
    EXPECT_EQ(summary["runs"][0]["exitCode"], 2);
    // The summary's problem text points to log.txt, and the check after it makes sure that the log
    // names the broken file.
    EXPECT_NE(summary["runs"][0]["problem"].get<std::string>().find("log.txt"), std::string::npos);
    EXPECT_NE(ReadAll(fs::path(lab) / "seed-4" / "log.txt").find("balance.json"),
              std::string::npos);
}

}  // namespace
