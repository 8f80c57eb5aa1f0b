/*
 * Builds small play reports in memory, reads them into run records and checks the summary made of
 * them: percentiles, milestones, holdings over time, stalls, and the JSON and chart written to
 * disk. Report, Room and Battle shape the JSON, Run reads it, KnownRuns gathers six records and
 * Built summarises them, so three of the tests share the same figures. The final test takes its
 * report from PlayReport itself, which ties the hand-made format to the one really written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/PlayReport.h"
#include "app/lab/LabSummary.h"
#include "app/lab/RunRecord.h"
#include "engine/storage/ScratchDir.h"
#include "game/progress/PlayerData.h"

namespace {

using nlohmann::json;
// Stands for a run that never got there. Infinity sorts after every real time, so such a run still
// counts, at the slow end.
constexpr double kNever = std::numeric_limits<double>::infinity();

// A play report as the autoplay run writes it, with only what the lab reads.
json Report(double end, json events, json timeline) {
    // The seed is 0 in every report; Run gives the record its own. Timeline rows must follow the
    // column order named below.
    return {{"seed", 0},
            {"end", end},
            {"events", std::move(events)},
            {"timelineColumns", {"t", "level", "xp", "Money", "DNA"}},
            {"timeline", std::move(timeline)}};
}

json Room(double t, const std::string& room) {
    return {{"t", t}, {"event", "room"}, {"room", room}};
}

json Battle(double t, const std::string& result, int level) {
    return {{"t", t}, {"event", "battle"}, {"result", result}, {"level", level}};
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// read the record is still returned and the test is marked failed.
RunRecord Run(uint32_t seed, const json& report) {
    RunRecord run;
    run.seed = seed;
    std::string error;
    EXPECT_TRUE(run.ReadReport(report, error)) << error;
    return run;
}

// Five seeds whose milestones are known, and one that failed:
//   seed k (1..5) opens the Laboratory at 10k s; seeds 1-3 the Library at 100k s;
//   seed 4 loses battle level 1 at 45 s and wins it at 70 s; every run ends at 600 s;
//   seed k holds 10k money and k DNA from 4 s, 100k money and 2k DNA from 64 s.
//   Seed 6 exited with code 3 after opening the Laboratory at 1 s.
std::vector<RunRecord> KnownRuns() {
    std::vector<RunRecord> runs;
    for (int k = 1; k <= 5; ++k) {
        // The braces make an array of one event, so more can be appended.
        json events = {Room(10.0 * k, "Laboratory")};
        if (k <= 3)
            events.push_back(Room(100.0 * k, "Library"));
        if (k == 4) {
            events.push_back(Battle(45, "Lost", 1));
            events.push_back(Battle(70, "Won", 1));
        }
        // For seed 3 the rows read level 1, no xp, then 30 money and 3 DNA at 4 s, and 300 money
        // and 6 DNA at 64 s.
        const json timeline = {{4.0, 1, 0, 10 * k, k}, {64.0, 1, 0, 100 * k, 2 * k}};
        runs.push_back(Run(uint32_t(k), Report(600, events, timeline)));
    }
    // Its report reads without error; only the exit code and problem set afterwards mark it as
    // failed. Were its 1 s counted, the Laboratory's median would fall from 30 to 25.
    RunRecord failed = Run(6, Report(20, {Room(1, "Laboratory")}, json::array()));
    failed.exitCode = 3;
    failed.problem = "exit code 3";
    runs.push_back(failed);
    return runs;
}

LabSummary Built() {
    LabSummary summary;
    LabSummary::Settings settings;
    settings.firstSeed = 1;
    settings.lastSeed = 6;
    settings.seconds = 600;
    summary.Build(settings, KnownRuns());
    return summary;
}

// Gives null when no milestone has the id, so callers assert on the result before reading through
// it.
const LabSummary::MilestoneStats* Find(const LabSummary& summary, const std::string& id) {
    for (const auto& m : summary.Milestones()) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

void ExpectSpread(const LabSummary::Percentiles& p, std::optional<double> p10,
                  std::optional<double> median, std::optional<double> p90, const char* what) {
    // Two missing values are equal, and a missing one differs from any number. The presence check
    // comes first, so neither side is dereferenced while empty.
    auto same = [](std::optional<double> a, std::optional<double> b) {
        return a.has_value() == b.has_value() && (!a || std::fabs(*a - *b) < 1e-9);
    };
    auto show = [](std::optional<double> v) { return v ? std::to_string(*v) : "none"; };
    EXPECT_TRUE(same(p.p10, p10)) << what << " p10 " << show(p.p10);
    EXPECT_TRUE(same(p.median, median)) << what << " median " << show(p.median);
    EXPECT_TRUE(same(p.p90, p90)) << what << " p90 " << show(p.p90);
}

TEST(LabSummaryTest, PercentilesInterpolateAndNeverIsNone) {
    struct Case {
        std::vector<double> values;
        double p;
        std::optional<double> expected;
    };
    // The rank is p times (count - 1), with straight interpolation between neighbours: for five
    // values and p 0.1 it is 0.4, so 10 + 0.4 * 10 = 14.
    const Case cases[] = {
        {{}, 0.5, std::nullopt},
        {{7}, 0.1, 7.0},
        {{7}, 0.9, 7.0},
        {{50, 10, 40, 20, 30}, 0.1, 14.0},  // any order
        {{10, 20, 30, 40, 50}, 0.5, 30.0},
        {{10, 20, 30, 40, 50}, 0.9, 46.0},
        {{10, 20}, 0.5, 15.0},
        {{10, 20, 30, kNever, kNever}, 0.5, 30.0},  // exactly on the last one reached
        {{10, 20, 30, kNever, kNever}, 0.6, std::nullopt},
        {{10, kNever}, 0.0, 10.0},
        {{kNever, kNever}, 0.1, std::nullopt},
    };
    for (const Case& c : cases) {
        // With two of five never, p 0.5 has rank 2 and lands on 30 itself, while 0.6 has rank 2.4
        // and leans on an infinite neighbour, so there is no answer. A rank that lands on a value
        // must not be blended with infinity, as zero times infinity is not a number.
        const auto got = LabSummary::Percentile(c.values, c.p);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << "p " << c.p;
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-9) << "p " << c.p;
        }
    }
}

TEST(LabSummaryTest, MilestonesOfKnownRunsGetTheirPercentilesAndCounts) {
    const LabSummary summary = Built();
    EXPECT_EQ(summary.Succeeded(), 5);
    EXPECT_EQ(summary.FailedCount(), 1);

    const auto* lab = Find(summary, "room Laboratory");
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->reached, 5) << "the failed run is left out";
    // The times are 10, 20, 30, 40 and 50 s.
    ExpectSpread(lab->time, 14.0, 30.0, 46.0, "room Laboratory");

    // Reached by three of five: the slowest tenth never got there.
    const auto* library = Find(summary, "room Library");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->reached, 3);
    // Taken over all five good runs, not the three that arrived: the median is the third value,
    // 300, where the three alone would give 200.
    ExpectSpread(library->time, 140.0, 300.0, std::nullopt, "room Library");

    // A lost battle reaches nothing; the win does, for one seed of five.
    const auto* battle = Find(summary, "battle level 1 won");
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->kind, "battleLevel");
    EXPECT_EQ(battle->reached, 1);
    // One time, 70 s, and four nevers: even the tenth percentile falls between 70 and never, so
    // all three are missing though one run got there.
    ExpectSpread(battle->time, std::nullopt, std::nullopt, std::nullopt, "battle");

    // By median, those most never reach last.
    ASSERT_EQ(summary.Milestones().size(), 3u);
    EXPECT_EQ(summary.Milestones()[0].id, "room Laboratory");
    EXPECT_EQ(summary.Milestones()[1].id, "room Library");
    EXPECT_EQ(summary.Milestones()[2].id, "battle level 1 won");
}

TEST(LabSummaryTest, HoldingsBandsAndStalls) {
    const LabSummary summary = Built();
    const auto& bands = summary.Bands();
    ASSERT_EQ(bands.size(), 11u) << "every minute from 0 to 600 s";
    // Before the first point a run holds what it first held; then the last point at or before.
    ExpectSpread(bands[0].money, 14.0, 30.0, 46.0, "money at 0 s");
    // The second point comes only at 64 s, so at 60 s the one from 4 s still holds.
    ExpectSpread(bands[1].money, 14.0, 30.0, 46.0, "money at 60 s");
    ExpectSpread(bands[2].money, 140.0, 300.0, 460.0, "money at 120 s");
    // Seed k holds 2k DNA by then: 2, 4, 6, 8, 10, so the tenth percentile is 2 + 0.4 * 2.
    ExpectSpread(bands[2].dna, 2.8, 6.0, 9.2, "DNA at 120 s");

    // After the Laboratory: 90, 180, 270 (to the Library), 30 (to the win), 550 (to the end).
    const auto& stalls = summary.Stalls();
    ASSERT_EQ(stalls.size(), 3u);
    // Stalls are not ordered by their longest wait, which would put the Laboratory's 550 first;
    // their medians fall from 530 to 400 to 180.
    EXPECT_EQ(stalls[0].after, "battle level 1 won");
    EXPECT_EQ(stalls[0].next, "end of game");
    // Only seed 4 won, at 70 s, and nothing followed before its end at 600 s.
    EXPECT_DOUBLE_EQ(stalls[0].longest, 530.0);
    EXPECT_EQ(stalls[1].after, "room Library");
    // Waits to the end of 500, 400 and 300 s for seeds 1 to 3, giving 300 + 0.2 * 100 = 320 at the
    // low end.
    ExpectSpread(stalls[1].wait, 320.0, 400.0, 480.0, "after the Library");
    EXPECT_EQ(stalls[2].after, "room Laboratory");
    // What came next differs between runs; the Library followed in three of the five.
    EXPECT_EQ(stalls[2].next, "room Library");
    EXPECT_EQ(stalls[2].runs, 5);
    // Sorted, the waits are 30, 90, 180, 270, 550, so p90 has rank 3.6 and is 270 + 0.6 * 280 =
    // 438.
    ExpectSpread(stalls[2].wait, 54.0, 180.0, 438.0, "after the Laboratory");
    EXPECT_DOUBLE_EQ(stalls[2].longest, 550.0);
}

TEST(LabSummaryTest, JsonAndChartCarryTheFiguresAndTheFailedSeed) {
    testutil::ScratchDir dir;
    const LabSummary summary = Built();
    std::string error;
    // One call writes both files read below, summary.json and summary.svg.
    ASSERT_TRUE(summary.Write(dir.Path().string(), error)) << error;
    const json j = json::parse(testutil::ReadFile(dir / "summary.json"));
    EXPECT_EQ(j["seeds"]["runs"], 6);
    EXPECT_EQ(j["seeds"]["failed"], 1);
    EXPECT_EQ(j["milestones"][1]["id"], "room Library");
    EXPECT_EQ(j["milestones"][1]["reached"], 3);
    EXPECT_EQ(j["milestones"][1]["median"], 300.0);
    // A percentile that was not reached is written as null, so the key is there for readers.
    EXPECT_TRUE(j["milestones"][1]["p90"].is_null());
    EXPECT_EQ(j["held"]["t"].size(), 11u);
    // Held values are stored as columns beside the times; index 2 is 120 s.
    EXPECT_EQ(j["held"]["Money"]["median"][2], 300.0);
    EXPECT_EQ(j["stalls"][0]["after"], "battle level 1 won");
    ASSERT_EQ(j["runs"].size(), 6u);
    // Failed runs drop out of the statistics but keep their place in the list, with the reason.
    EXPECT_EQ(j["runs"][5]["seed"], 6);
    EXPECT_EQ(j["runs"][5]["exitCode"], 3);
    EXPECT_EQ(j["runs"][5]["problem"], "exit code 3");
    EXPECT_FALSE(j["runs"][0].contains("problem"));

    const std::string svg = testutil::ReadFile(dir / "summary.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("1 failed"), std::string::npos);
    for (const char* id : {"room Laboratory", "room Library", "battle level 1 won"})
        EXPECT_NE(svg.find(id), std::string::npos) << id;
}

TEST(LabSummaryTest, ReadsWhatThePlayReportWrites) {
    PlayerData data;
    PlayReport report;
    // The first look at the record is the starting point, so everything that should become a
    // milestone has to change after it.
    report.Observe(1.0, &data);
    data.HeroData.Level = 3;
    data.Rooms.GetRoomData(RoomType::Library).SetRoomState(RoomState::Unlocked);
    data.Rooms.GetRoomData(RoomType::Library).GetRoomPart(1).SetPartState(RoomState::Unlocked);
    data.MutantsData.GetMutantData(MutantType::Storm).SetAvialableStatus(true);
    data.Inventory.AddResource(ResourceType::Money, 40);
    report.Observe(30.0, &data);
    report.BattleEnded(40.0, "Lost", 2);
    report.BattleEnded(50.0, "Won", 2);
    // The second win of level 2 must not move the milestone from 50 s, and the loss at 40 s must
    // not create one.
    report.BattleEnded(55.0, "Won", 2);
    report.TutorialCompleted(60.0);
    report.Observe(61.0, &data);

    RunRecord run;
    std::string error;
    // Goes through text and back, as a report read from a file would.
    ASSERT_TRUE(run.ReadReport(json::parse(report.ToJson().dump()), error)) << error;
    std::vector<std::pair<std::string, double>> got;
    for (const auto& m : run.milestones)
        got.emplace_back(m.id, m.t);
    // Hero level 3 was reached in one jump, yet level 2 gets its own milestone at the same time.
    const std::vector<std::pair<std::string, double>> expected = {
        {"hero level 2", 30.0},   {"hero level 3", 30.0}, {"room Library", 30.0},
        {"part Library 1", 30.0}, {"mutant Storm", 30.0}, {"battle level 2 won", 50.0},
        {"tutorial", 60.0},
    };
    EXPECT_EQ(got, expected);
    EXPECT_DOUBLE_EQ(run.end, 61.0);
    ASSERT_FALSE(run.holdings.empty());
    // A time past the last point gives the last holding. The flag chooses the resource; false is
    // money here, as no DNA was added.
    EXPECT_EQ(run.HeldAt(100.0, false), 40);

    // In turn: not an object, an object lacking the other members, and an event with no time.
    const json notReports[] = {
        json::array(), json{{"events", json::array()}},
        Report(1, {{{"event", "room"}, {"room", "Library"}}}, json::array())};
    for (const json& bad : notReports) {
        RunRecord r;
        EXPECT_FALSE(r.ReadReport(bad, error)) << bad.dump();
    }
    EXPECT_FALSE(run.ReadReportFile("/nonexistent/report.json", error));
    EXPECT_NE(error.find("/nonexistent/report.json"), std::string::npos);
}

}  // namespace
