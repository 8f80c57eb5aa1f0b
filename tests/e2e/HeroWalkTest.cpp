#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

using testutil::ReadAll;
using testutil::RunHelixlab;

namespace {

// The hero starts at (0, 0, -6); money lies at (3, 0, -3) and (4, 0, -1). The camera looks
// along +Z, so the stick's x walks along +X and its y along +Z.
const char* kWalk =
    "{\"t\":7.0,\"stick\":[0.707,0.707]}\n"
    "{\"t\":7.85,\"stick\":[0.447,0.894]}\n"
    "{\"t\":8.3,\"release\":true}\n";

nlohmann::json RunWalk(testutil::ScratchDir& dir, double seconds) {
    testutil::WriteFile(dir / "walk.jsonl", kWalk);
    std::string dump = (dir / "dump.json").string();
    auto r = RunHelixlab("--headless --seed 5 --seconds " + std::to_string(seconds) +
                             " --data-dir '" + (dir / "data").string() + "' --input '" +
                             (dir / "walk.jsonl").string() + "' --dump-state '" + dump + "'",
                         dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(ReadAll(dump));
}

TEST(HeroWalkTest, StickTimelineWalksTheHeroOntoPickUps) {
    testutil::ScratchDir dir;
    // Mid-walk, on the first coin: its money is pending, not yet credited.
    auto walking = RunWalk(dir, 7.7);
    EXPECT_EQ(walking["inventory"]["Money"], 25);
    EXPECT_GT(walking["pending"].value("Money", 0), 0) << walking.dump();
    // Later the hero stands at the second coin and everything has been credited.
    auto state = RunWalk(dir, 10.0);
    const auto& p = state["hero"]["position"];
    EXPECT_EQ(state["hero"]["world"], "Hub");
    EXPECT_NEAR(p[0].get<double>(), 4.0, 0.3);
    EXPECT_NEAR(p[1].get<double>(), 0.0, 0.05);  // on the floor
    EXPECT_NEAR(p[2].get<double>(), -1.0, 0.3);
    EXPECT_GT(state["inventory"]["Money"].get<int>(), 25) << state.dump();
    EXPECT_TRUE(state["pending"].empty()) << state.dump();
}

}  // namespace
