#include <gtest/gtest.h>

#include <vector>

#include "app/headless/UnlockAll.h"
#include "engine/core/Scene.h"
#include "game/hub/Room.h"
#include "game/hub/RoomMinions.h"
#include "game/hub/RoomPart.h"
#include "game/progress/PlayerStorage.h"
#include "support/SessionFixture.h"

namespace {

class UnlockAllTest : public SessionFixture {
protected:
    // Runs a new player's game to play, with or without the shortcut.
    void Play(bool unlock) {
        Begin();
        session->Start();
        if (unlock)
            UnlockAll::Install(session->Assets().playerStorage, session->World());
        RunUntil(9.0);
    }
    std::vector<Room*> Rooms() { return session->World().FindObjectsOfType<Room>(true); }
};

// The shortcut opens the hub through the record as it is loaded: the rooms and their parts read
// it open (with no second load), the mining rooms hire their full crews, and the record that
// is saved holds it all.
TEST_F(UnlockAllTest, HubOpensFromTheFirstLoadWithFullCrews) {
    Play(true);
    const std::vector<Room*> rooms = Rooms();
    ASSERT_GE(rooms.size(), 5u);
    for (Room* room : rooms) {
        SCOPED_TRACE(ToString(room->Type));
        EXPECT_TRUE(room->IsUnlocked());
        for (RoomPart* part : room->roomParts) {
            ASSERT_NE(part, nullptr);
            EXPECT_TRUE(part->IsUnlocked()) << "part " << part->Index;
        }
    }
    const auto crews = session->World().FindObjectsOfType<RoomMinions>(true);
    ASSERT_FALSE(crews.empty());
    for (RoomMinions* crew : crews) {
        ASSERT_NE(crew->MinionData, nullptr);
        EXPECT_EQ(crew->MinionData->MinionCount, UnlockAll::kFullCrew);
        EXPECT_EQ(crew->minions.size(), static_cast<size_t>(UnlockAll::kFullCrew));
    }
    // Only the parts the rooms have got records: none made up.
    PlayerData* record = Record();
    ASSERT_NE(record, nullptr);
    for (Room* room : rooms) {
        EXPECT_LE(record->Rooms.GetRoomData(room->Type).roomParts.size(),
                  room->roomParts.size() + room->defaultUnlockedParts.size());
    }
    EXPECT_EQ(session->Finish(), 0);
}

// Without it a new player's hub stays shut, and the hook the game itself installs (the battle
// worlds' mending) still runs under the shortcut's.
TEST_F(UnlockAllTest, NewPlayerHubStaysShutAndTheGamesOwnMendingStillRuns) {
    Play(false);
    int open = 0;
    for (Room* room : Rooms())
        open += room->IsUnlocked();
    EXPECT_LT(open, static_cast<int>(Rooms().size()));

    PlayerStorage storage;
    int mended = 0;
    storage.mendLoadedRecord = [&mended](PlayerData&) { ++mended; };
    UnlockAll::Install(storage, session->World());
    PlayerData data;
    storage.mendLoadedRecord(data);
    EXPECT_EQ(mended, 1);
    for (Room* room : Rooms())
        EXPECT_EQ(data.Rooms.GetRoomData(room->Type).RoomState, RoomState::Unlocked);
}

}  // namespace
