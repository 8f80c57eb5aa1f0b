/*
 * Walks the hero to places in the hub with timed stick input and checks what standing there does.
 * The purchase test plays twice on one data directory, editing the save in between, so the second
 * run continues from the first one's progress. The terminal test uses a fresh directory and looks
 * only at the panel open at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"

using testutil::ReadAll;
using testutil::RunHelixlab;

namespace {

// From the spawn point (0, 0, -6) to the Laboratory's room zone (-7.6, 0, -11) outside its
// door, and then on through the door to its first part's zone (-13.4, 0, -11.4).
const char* kToRoomZone =
    "{\"t\":7.0,\"stick\":[-0.835,-0.549]}\n"
    "{\"t\":8.82,\"release\":true}\n";
// The first leg is the same, but at 8.82 the stick turns instead of being released. The times fit
// a speed of about 5 units a second: 9.1 units in 1.82 s, then 5.8 in 1.16 s.
const char* kToPartZone =
    "{\"t\":7.0,\"stick\":[-0.835,-0.549]}\n"
    "{\"t\":8.82,\"stick\":[-0.998,-0.069]}\n"
    "{\"t\":9.98,\"release\":true}\n";

class HubPurchaseTest : public ::testing::Test {
protected:
    testutil::ScratchDir dir;

    // Each call overwrites the input and dump files but keeps the data directory, so a later call
    // in the same test loads the earlier save.
    nlohmann::json Play(const char* timeline, double seconds) {
        testutil::WriteFile(dir / "input.jsonl", timeline);
        auto r = RunHelixlab("--headless --seed 2 --seconds " + std::to_string(seconds) +
                                 " --data-dir '" + (dir / "data").string() + "' --input '" +
                                 (dir / "input.jsonl").string() + "' --dump-state '" +
                                 (dir / "dump.json").string() + "'",
                             dir.Path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return nlohmann::json::parse(ReadAll(dir / "dump.json"));
    }
    nlohmann::json Settings() {
        return nlohmann::json::parse(ReadAll(dir / "data" / "settings.json"));
    }
    // The player's record is a JSON text held in a string of the settings, hence the second parse.
    nlohmann::json Record() {
        return nlohmann::json::parse(Settings()["_playerSave_template"].get<std::string>());
    }
    // Returns a reference into the given record, so a caller passing a temporary must copy the
    // result in the same statement, as auto does below. If no room has type 0, the result is a
    // shared null value.
    static const nlohmann::json& Laboratory(const nlohmann::json& record) {
        for (const auto& room : record["<Rooms>k__BackingField"]["roomDatas"]) {
            if (room["<Type>k__BackingField"] == 0) return room;
        }
        static const nlohmann::json none;
        return none;
    }
    // -1 means the part is not in the list, distinct from the 0 and 1 the test expects before and
    // after buying.
    static int PartState(const nlohmann::json& room, int index) {
        for (const auto& part : room["roomParts"]) {
            if (part["<PartIndex>k__BackingField"] == index) return part["<PartState>k__BackingField"];
        }
        return -1;
    }
};

TEST_F(HubPurchaseTest, StandingInZonesBuysTheRoomAndThenAPartAndTheSaveKeepsThem) {
    // A new player's 25 money: the room costs 20.
    auto first = Play(kToRoomZone, 12.0);
    EXPECT_EQ(first["inventory"]["Money"], 5) << first.dump();
    auto lab = Laboratory(Record());
    EXPECT_EQ(lab["<RoomState>k__BackingField"], 1);
    EXPECT_EQ(PartState(lab, 0), 1);  // the default part comes with the room
    EXPECT_EQ(PartState(lab, 1), 0);

    // Give the saved player 30 DNA; the first part costs 15 of it.
    auto settings = Settings();
    auto record = Record();
    // Appends a new entry, which relies on the saved inventory having none for this resource yet.
    record["<Inventory>k__BackingField"]["inventoryItems"].push_back(
        {{"<ResourceType>k__BackingField", 1},
         {"<Count>k__BackingField", 30},
         {"<Total>k__BackingField", 30}});
    // The record goes back in as text, the form in which it was read.
    settings["_playerSave_template"] = record.dump();
    testutil::WriteFile(dir / "data" / "settings.json", settings.dump());

    auto second = Play(kToPartZone, 14.0);
    EXPECT_EQ(second["inventory"]["DNA"], 15) << second.dump();
    // Money still at 5 shows that walking over the room's zone again did not charge for it twice,
    // while DNA fell from 30 to 15.
    EXPECT_EQ(second["inventory"]["Money"], 5);
    lab = Laboratory(Record());
    EXPECT_EQ(PartState(lab, 1), 1);
    EXPECT_EQ(PartState(lab, 2), 0);
}

}  // namespace

namespace {

TEST(HubTerminalTest, StandingAtTheTerminalOpensTheStorePanel) {
    testutil::ScratchDir dir;
    // From the spawn point to the hero-upgrade terminal's ring at (6, 0, -8).
    testutil::WriteFile(dir / "input.jsonl",
                        "{\"t\":7.0,\"stick\":[0.949,-0.316]}\n{\"t\":8.27,\"release\":true}\n");
    auto r = RunHelixlab("--headless --seed 2 --seconds 10 --data-dir '" +
                             (dir / "data").string() + "' --input '" +
                             (dir / "input.jsonl").string() + "' --dump-state '" +
                             (dir / "dump.json").string() + "'",
                         dir.Path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto state = nlohmann::json::parse(ReadAll(dir / "dump.json"));
    // The stick is released at 8.27 and the state is dumped after 10 s, which leaves the hero over
    // a second of standing in the ring.
    EXPECT_EQ(state["panel"], "Store") << state.dump();
}

}  // namespace
