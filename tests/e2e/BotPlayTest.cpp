/*
 * Runs the helixlab binary headless with its bot player and checks the trace, JSON report, SVG
 * chart and save that the run leaves behind. Constructing a BotRun plays the whole game to the end
 * and loads those files into memory, after which the tests only compare the loaded data. The exit
 * code has to be asserted first, because the constructor goes on reading after a failed run. One
 * test skips BotRun and calls the binary directly, since its run must be refused before play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

using testutil::ReadAll;
using testutil::RunHelixlab;

namespace {

// Tag balance of an XML document: every element opened is closed in order.
bool WellFormedXml(const std::string& text, std::string& why) {
    // Names of the elements still open, innermost last. A closing tag may only match the last one,
    // so "<a><b></a>" stops at "</a>" with the message "</a> closes <b>".
    std::vector<std::string> open;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // The tag ends at the first '>', even one inside a quoted attribute value. Text between
        // tags is never examined, so a document without tags passes; the caller checks separately
        // how the chart begins.
        const size_t end = text.find('>', i);
        if (end == std::string::npos) {
            why = "unterminated tag at " + std::to_string(i);
            return false;
        }
        std::string tag = text.substr(i + 1, end - i - 1);
        i = end + 1;
        // Declarations, comments and self-closing elements open nothing that needs a matching end,
        // so they stay off the stack.
        if (tag.empty() || tag[0] == '?' || tag[0] == '!')
            continue;
        if (tag.back() == '/')
            continue;
        const bool closing = tag[0] == '/';
        std::string name = tag.substr(closing ? 1 : 0);
        // Attributes are cut off because the closing tag carries only the name. Without a blank,
        // find_first_of gives npos and substr keeps the whole text.
        name = name.substr(0, name.find_first_of(" \t\n"));
        if (!closing) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            why = "</" + name + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">");
            return false;
        } else {
            open.pop_back();
        }
    }
    if (!open.empty())
        why = "<" + open.back() + "> is never closed";
    return open.empty();
}

// One finished bot run with its output held as text and JSON. The report and settings are parsed
// without exceptions: broken JSON becomes a discarded value, for which is_object() is false, so a
// test can fail with a message instead of throwing.
struct BotRun {
    testutil::ScratchDir dir;
    testutil::RunResult result;
    nlohmann::json report;
    std::string trace;
    std::string svg;
    std::string save;

    BotRun(int seed, double seconds) {
        result =
            RunHelixlab("--headless --bot --seed " + std::to_string(seed) + " --seconds " +
                            std::to_string(seconds) + " --data-dir '" + (dir / "data").string() +
                            "' --trace '" + (dir / "trace.jsonl").string() + "' --report '" +
                            (dir / "report.json").string() + "'",
                        dir.Path());
        trace = ReadAll(dir / "trace.jsonl");
        // The command line names only report.json; the chart is expected beside it under the same
        // stem.
        svg = ReadAll(dir / "report.svg");
        report = nlohmann::json::parse(ReadAll(dir / "report.json"), nullptr, false);
        auto settings =
            nlohmann::json::parse(ReadAll(dir / "data" / "settings.json"), nullptr, false);
        // The save is a JSON document stored as a string inside the settings. It stays empty when
        // the settings are unreadable or lack the key.
        if (settings.is_object() && settings.contains("_playerSave_template"))
            save = settings["_playerSave_template"].get<std::string>();
    }
    // Counts events of one kind, optionally only those whose key equals value. The key is looked
    // up only after the kind has matched, so every event of that kind must carry it, and the
    // report must be an object with an "events" list.
    int Count(const std::string& event, const std::string& key = {},
              const std::string& value = {}) const {
        int n = 0;
        for (const auto& e : report["events"]) {
            if (e["event"] == event && (key.empty() || e[key] == value))
                ++n;
        }
        return n;
    }
};

TEST(BotPlayTest, ASeedPlaysTheSameRunEveryTime) {
    BotRun first(11, 150);
    BotRun second(11, 150);
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    // The bot did play: it chose goals and the record moved on.
    EXPECT_NE(first.trace.find("\"event\":\"bot\""), std::string::npos);
    // Two runs in which nothing happened would also be equal, so the comparisons below mean
    // something only if the bot opened a room.
    EXPECT_GT(first.Count("room"), 0) << first.report.dump();
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.save, second.save);
    // Only the events are compared, not the whole report: it also holds figures such as resident
    // memory, which can differ between two processes.
    EXPECT_EQ(first.report["events"], second.report["events"]);
}

TEST(BotPlayTest, TheReportTimesWhatHappenedAndItsSumsAgree) {
    BotRun run(3, 200);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const auto& r = run.report;
    ASSERT_TRUE(r.is_object()) << "the report is not JSON";

    // Events are in time order, inside the run, after the game has loaded.
    double previous = 0;
    for (const auto& e : r["events"]) {
        // Equal times are allowed, since several events may fall at the same moment; only going
        // backwards fails.
        const double t = e["t"];
        EXPECT_GE(t, previous) << e.dump();
        EXPECT_GT(t, 4.0) << e.dump();
        EXPECT_LE(t, 200.0) << e.dump();
        previous = t;
    }
    // A new player's first minutes: the Laboratory is bought with the starting money.
    EXPECT_EQ(run.Count("room", "room", "Laboratory"), 1) << r.dump();
    EXPECT_GE(run.Count("heroLevel"), 1);

    // The per-minute flows add up to the totals, and what was earned less what was spent is
    // what the hero holds beyond the 25 money a new record starts with.
    ASSERT_EQ(r["perMinute"].size(), 4u);  // minutes 0..3 of a 200 s run
    for (const char* type : {"Money", "DNA"}) {
        long long earned = 0, spent = 0;
        for (const auto& m : r["perMinute"]) {
            earned += m[type]["earned"].get<long long>();
            spent += m[type]["spent"].get<long long>();
        }
        EXPECT_EQ(earned, r["totals"][type]["earned"].get<long long>()) << type;
        EXPECT_EQ(spent, r["totals"][type]["spent"].get<long long>()) << type;
        const long long start = std::string(type) == "Money" ? 25 : 0;
        // For example, 100 money earned and 80 spent must leave 25 + 100 - 80 = 45 in the final
        // record, while DNA starts from 0.
        EXPECT_EQ(start + earned - spent, r["final"][type].get<long long>()) << type;
    }
    // Sums of nothing but zeros would agree as well, so the run must really have spent money and
    // earned DNA.
    EXPECT_GT(r["totals"]["Money"]["spent"].get<int>(), 0);
    EXPECT_GT(r["totals"]["DNA"]["earned"].get<int>(), 0);

    // Health of the run: a census a minute and at the end, the save read back.
    ASSERT_GE(r["health"].size(), 3u);
    EXPECT_GT(r["health"][0]["residentKiB"].get<long>(), 0);
    EXPECT_TRUE(r["health"][0]["pools"].contains("tokens"));
    EXPECT_EQ(r["save"]["readsBack"], true) << r["save"].dump();
    EXPECT_EQ(r["log"]["errors"], 0) << r["log"].dump();

    // The chart: an SVG document with a line per series and a mark per room.
    std::string why;
    EXPECT_TRUE(WellFormedXml(run.svg, why)) << why;
    EXPECT_EQ(run.svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(run.svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    size_t lines = 0;
    // Stepping one character past each match lets the next search move on; without it the loop
    // would find the same line forever.
    for (size_t at = 0; (at = run.svg.find("<polyline", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 3u);
    EXPECT_NE(run.svg.find(">Laboratory</text>"), std::string::npos);
}

// Plays 1800 s and sets lower bounds for rooms, minions and won battles, so balance changes that
// speed up progress still pass. The tutorial has to finish exactly once.
TEST(BotPlayTest, ANewPlayersHalfHourReachesTheFirstMilestones) {
    BotRun run(1, 1800);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const auto& r = run.report;
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(run.Count("tutorial"), 1) << r["events"].dump();
    EXPECT_GE(run.Count("room"), 2) << r["events"].dump();
    EXPECT_GE(run.Count("minion"), 1) << r["events"].dump();
    EXPECT_GE(run.Count("battle", "result", "Won"), 1) << r["events"].dump();
    EXPECT_EQ(r["log"]["errors"], 0) << r["log"].dump();
}

// The report's folder "missing" is never created. Exit code 2 and the absent settings file
// together show that the path is checked before a game starts or saves.
TEST(BotPlayTest, AReportThatCannotBeWrittenIsRefusedBeforePlay) {
    testutil::ScratchDir dir;
    auto r = RunHelixlab("--headless --bot --seconds 5 --data-dir '" + (dir / "data").string() +
                             "' --report '" + (dir / "missing" / "report.json").string() + "'",
                         dir.Path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "settings.json"));
}

}  // namespace
