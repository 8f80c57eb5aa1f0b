/*
 * Checks the text SummaryCompare builds from two run summaries, A and B, and the exit codes of its
 * file-reading entry point. The first test builds both summaries in memory, calls Compare and
 * searches the returned text for headings, counts and milestone lines. The second writes files to
 * a scratch folder and passes their paths to Run, which fills separate output and error strings.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/lab/SummaryCompare.h"
#include "engine/storage/ScratchDir.h"

namespace {

using nlohmann::json;

// A null median goes with a milestone that too few runs reached, such as 2 or 3 of 10 below.
json Milestone(const std::string& id, int reached, json median) {
    return {
        {"id", id}, {"reached", reached}, {"p10", nullptr}, {"median", median}, {"p90", nullptr}};
}

json Summary(json milestones) {
    return {{"seeds", {{"succeeded", 10}}}, {"seconds", 7200}, {"milestones", milestones}};
}

// The line of the output naming `id`, or empty.
std::string LineOf(const std::string& text, const std::string& id) {
    // The indent and the trailing space make the whole id match, so "hero level 5" does not find a
    // line for "hero level 50".
    const size_t at = text.find("  " + id + " ");
    if (at == std::string::npos)
        return {};
    // On a last line with no newline, find gives npos and substr stops at the end of the text.
    return text.substr(at, text.find('\n', at) - at);
}

TEST(SummaryCompareTest, SaysWhatCameEarlierOrLaterByHowMuchAndWhatOnlyOneSideReached) {
    const json a = Summary({Milestone("room Library", 10, 600), Milestone("hero level 5", 10, 900),
                            Milestone("room Zoo", 9, 1000), Milestone("tutorial", 10, 300),
                            Milestone("mutant Storm", 6, 2000), Milestone("room Gym", 2, nullptr)});
    // Zoo moves by only 0.4 s, Storm drops from 6 to 3 runs and loses its median, Gym is absent
    // here, and Pig is absent from A.
    const json b = Summary({Milestone("room Library", 10, 480), Milestone("hero level 5", 10, 1200),
                            Milestone("room Zoo", 9, 1000.4), Milestone("tutorial", 10, 200),
                            Milestone("mutant Storm", 3, nullptr), Milestone("mutant Pig", 7, 50)});
    const std::string out = SummaryCompare::Compare(a, b, "a/summary.json", "b/summary.json");

    EXPECT_NE(out.find("A a/summary.json: 10 runs of 120 min"), std::string::npos) << out;
    const size_t earlier = out.find("earlier in B (2):");
    const size_t later = out.find("later in B (1):");
    ASSERT_NE(earlier, std::string::npos) << out;
    ASSERT_NE(later, std::string::npos) << out;
    // The biggest change first.
    EXPECT_LT(out.find("room Library"), out.find("tutorial ")) << out;
    // Library moves 120 s of 600 (20%) and tutorial 100 s of 300 (33%), so the order above goes by
    // seconds, not by percentage.
    EXPECT_NE(LineOf(out, "room Library").find("10:00 -> 8:00  2:00 earlier (-20%)"),
              std::string::npos)
        << out;
    EXPECT_NE(LineOf(out, "tutorial").find("5:00 -> 3:20  1:40 earlier (-33%)"), std::string::npos)
        << out;
    EXPECT_NE(LineOf(out, "hero level 5").find("15:00 -> 20:00  5:00 later (+33%)"),
              std::string::npos)
        << out;
    EXPECT_GT(out.find("hero level 5"), later);
    EXPECT_NE(out.find("the same (within 0:01): 1"), std::string::npos) << out;
    EXPECT_TRUE(LineOf(out, "room Zoo").empty()) << "a change under a second is the same";

    // Matching across the newline ties the milestone to its heading.
    EXPECT_NE(out.find("reached by half the seeds or more in A only (1):\n  mutant Storm"),
              std::string::npos)
        << out;
    EXPECT_NE(LineOf(out, "mutant Storm").find("(6/10 -> 3/10 seeds)"), std::string::npos) << out;
    EXPECT_NE(out.find("reached in A only (1):\n  room Gym"), std::string::npos) << out;
    EXPECT_NE(out.find("reached in B only (1):\n  mutant Pig"), std::string::npos) << out;
    // A milestone absent from A counts there as 0 of 10.
    EXPECT_NE(LineOf(out, "mutant Pig").find("median 0:50 (0/10 -> 7/10 seeds)"), std::string::npos)
        << out;
}

TEST(SummaryCompareTest, MissingOrBadFilesAreNamedWithExitTwo) {
    testutil::ScratchDir dir;
    const std::string good = (dir / "good.json").string();
    testutil::WriteFile(good, Summary({Milestone("tutorial", 1, 30)}).dump());
    struct Case {
        const char* name;
        std::string text;  // empty: the file is missing
    };
    // The cases fail at different depths: no file, unparsable text, a top level that is no object,
    // a missing median, and a count held as text.
    const Case cases[] = {
        {"missing.json", ""},
        {"notjson.json", "{oops"},
        {"array.json", "[1, 2]"},
        {"nomedian.json", R"({"milestones": [{"id": "tutorial", "reached": 1}]})"},
        {"textcount.json", R"({"milestones": [{"id": "t", "reached": "1", "median": 3}]})"},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / c.name).string();
        if (!c.text.empty())
            testutil::WriteFile(path, c.text);
        // Each bad file is tried on both sides, and the error must name it whichever side it is
        // on.
        for (bool second : {false, true}) {
            std::string out, error;
            const int code = second ? SummaryCompare::Run(good, path, out, error)
                                    : SummaryCompare::Run(path, good, out, error);
            EXPECT_EQ(code, 2) << c.name;
            EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
            EXPECT_TRUE(out.empty()) << c.name;
        }
    }
    std::string out, error;
    // Comparing the good file with itself shows that the failures above come from the bad files.
    EXPECT_EQ(SummaryCompare::Run(good, good, out, error), 0) << error;
    EXPECT_NE(out.find("the same (within 0:01): 1"), std::string::npos) << out;
}

}  // namespace
