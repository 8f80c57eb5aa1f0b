/*
 * Tests a room's path from the player record to the finished scene, then the checks made on the
 * game's room content as it loads. In the first half the load event makes the room read its
 * record; an unlocked body drops, lands and opens the default part and the door, and the tests
 * compare the times of those events with the clock. In the second half a copy of the content is
 * changed in one place, and the text of the load error must name the file, the room and the fault.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "game/hub/Library.h"
#include "game/hub/Room.h"
#include "game/progress/RoomData.h"
#include "game/scene/GameAssets.h"
#include "tests/engine/storage/ScratchDir.h"
#include "tests/game/hub/RoomFixture.h"

namespace rooms_test {
namespace {

// A room with a body, a grey placeholder, a door at local height 1.2, a default part of four
// pieces and a second part.
class RoomTest : public RoomSceneTest {
protected:
    void SetUp() override {
        RoomSceneTest::SetUp();
        // The whole room is wired within one batch, so the parts, containers and door are set
        // before it closes.
        scene->BeginBatch();
        GameObject* root = Make("Library", nullptr, Vec3(5.f, 0.f, 5.f));
        body = Make("Body", root);
        gray = Make("GrayZone", root);
        door = Make("Door", root, Vec3(0.f, 1.2f, -3.8f));
        room = root->AddComponent<Library>();
        room->playerStorageSO = &playerStorage;
        room->Type = RoomType::Library;
        room->bodyContainer = &body->transform();
        room->grayZoneContainer = &gray->transform();
        room->doorTransform = &door->transform();
        defaultPart = MakePart(body, 0, 4);
        otherPart = MakePart(body, 1, 2);
        room->defaultUnlockedParts = {defaultPart};
        room->roomParts = {defaultPart, otherPart};
        scene->EndBatch();
        // The handlers store the clock's time, so one list gives both how often an event fired and
        // when. OnOpened fires once for each piece, not once for the part. The subscriptions are
        // kept in members so that they last for the whole test.
        built = room->OnBuilded.Subscribe([this] { builtAt.push_back(Now()); });
        opened = defaultPart->OnOpened.Subscribe([this] { openedAt.push_back(Now()); });
    }
    // The height is local to the part, so the body's own fall does not enter into it.
    float PieceY(RoomPart* part, int i) const { return part->bodyParts[i]->localPosition().y; }

    Library* room = nullptr;
    GameObject* body = nullptr;
    GameObject* gray = nullptr;
    GameObject* door = nullptr;
    RoomPart* defaultPart = nullptr;
    RoomPart* otherPart = nullptr;
    engine::Subscription built;
    engine::Subscription opened;
    std::vector<double> builtAt;
    std::vector<double> openedAt;
};

TEST_F(RoomTest, UnlockedRoomDropsThenOpensDefaultPartsPieceByPieceAndTheDoor) {
    RoomData& data = Record().Rooms.GetRoomData(RoomType::Library);
    data.SetRoomState(RoomState::Unlocked);
    // The default part's record says locked: building the room unlocks it all the same.
    data.GetRoomPart(0).SetPartState(RoomState::Locked);
    const double start = Now();
    // The checks up to the first StepSeconds run without a frame in between: loading places the
    // body at its drop height at once, and only the fall takes time.
    GameManager::PlayerLoadedAction.Invoke();

    // The address is compared, not the contents: the room must work on the record itself, or later
    // changes to its state would not reach the player's data.
    EXPECT_EQ(room->RoomData, &data);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, Room::DropHeight);
    EXPECT_FLOAT_EQ(room->saveDoorClose.y, 1.2f);
    EXPECT_FLOAT_EQ(room->saveDoorOpen.y, 1.2f - 3.f);
    EXPECT_TRUE(builtAt.empty());

    StepSeconds(0.2);
    EXPECT_GT(body->transform().localPosition().y, 0.5f);  // still falling
    StepSeconds(0.25);
    ASSERT_EQ(builtAt.size(), 1u);
    // The drop takes 0.4 s, or 24 frames. Events are seen only on whole steps, hence the margin of
    // a frame and a half.
    EXPECT_NEAR(builtAt[0] - start, 0.4, 1.5 * kFrame);
    EXPECT_NEAR(body->transform().localPosition().y, 0.01f, 1e-4f);
    EXPECT_EQ(defaultPart->PartData->PartState, RoomState::Unlocked);
    EXPECT_FALSE(gray->activeSelf());
    // The pieces start one after another: the first now, the second 0.2 s later.
    EXPECT_TRUE(defaultPart->bodyParts[0]->gameObject().activeSelf());
    EXPECT_GT(PieceY(defaultPart, 0), 0.5f);
    // At this point about 0.05 s have passed since the landing, and the fourth piece starts only
    // after 3 * 0.2 = 0.6 s, so it still lies at its own height.
    EXPECT_FLOAT_EQ(PieceY(defaultPart, 3), 0.5f);  // not yet lifted

    // The last piece lands 0.6 + 0.5 = 1.1 s after the body, so two seconds leave time for its
    // shake too.
    StepSeconds(2.0);
    // Each piece lands 0.5 s after it started; four pieces 0.2 s apart.
    ASSERT_EQ(openedAt.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // For piece 3 this expects 0.5 + 0.6 = 1.1 s after the landing. The margin is wider than
        // for the drop because each wait and each move can end a little late on a whole step.
        EXPECT_NEAR(openedAt[i] - builtAt[0], 0.5 + 0.2 * i, 2.5 * kFrame) << "piece " << i;
        EXPECT_FLOAT_EQ(PieceY(defaultPart, i), 0.5f);
        EXPECT_EQ(defaultPart->bodyParts[i]->localScale(), Vec3(1.f));
    }
    // The door slid 3 units down after the 0.3 s shake and its 0.5 s move.
    EXPECT_NEAR(door->transform().localPosition().y, 1.2f - 3.f, 1e-4f);
    EXPECT_EQ(body->transform().localScale(), Vec3(1.f));
    // The other part kept its (new, locked) record: its pieces stay hidden.
    EXPECT_EQ(otherPart->PartData->PartState, RoomState::Locked);
    EXPECT_FALSE(otherPart->bodyParts[0]->gameObject().activeSelf());
}

TEST_F(RoomTest, TheDoorOpensOnlyAfterTheShake) {
    Record().Rooms.GetRoomData(RoomType::Library).SetRoomState(RoomState::Unlocked);
    GameManager::PlayerLoadedAction.Invoke();
    // The body lands at 0.4 s and shakes until 0.7 s; this stops at 0.65 s, just before the door
    // may move.
    StepSeconds(0.4 + 0.25);  // built, shaking
    EXPECT_NEAR(door->transform().localPosition().y, 1.2f, 1e-4f);
    // Now about 0.95 s in, the door is some 0.25 s into its 0.5 s slide, so it must lie strictly
    // between its two heights.
    StepSeconds(0.3);  // shake over, the door is moving
    float y = door->transform().localPosition().y;
    EXPECT_LT(y, 1.2f);
    EXPECT_GT(y, 1.2f - 3.f);
}

TEST_F(RoomTest, MissingRecordIsCreatedLockedAndShowsThePlaceholderAndClosedDoor) {
    ASSERT_TRUE(Record().Rooms.roomDatas.empty());
    // wherever it is, locking closes it
    {
        // Only the height is changed, so x and z stay as built. The load must bring the door back
        // to 1.2 and not to this 0, which shows that the closed height was saved before the door
        // was moved here.
        Vec3 p = door->transform().localPosition();
        p.y = 0.f;
        door->transform().SetLocalPosition(p);
    }
    GameManager::PlayerLoadedAction.Invoke();
    ASSERT_EQ(Record().Rooms.roomDatas.size(), 1u);
    RoomData& data = *Record().Rooms.roomDatas[0];
    EXPECT_EQ(data.Type, RoomType::Library);
    EXPECT_EQ(data.RoomState, RoomState::Locked);
    // Both parts get a record of their own, the default one included, though only an unlocked room
    // opens it.
    ASSERT_EQ(data.roomParts.size(), 2u);
    EXPECT_EQ(data.roomParts[0]->PartState, RoomState::Locked);
    EXPECT_EQ(data.roomParts[1]->PartIndex, 1);
    // Two seconds would be enough for a drop, a shake and a door slide, so the checks below show
    // that none of them took place.
    StepSeconds(2.0);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(gray->activeSelf());
    EXPECT_FLOAT_EQ(door->transform().localPosition().y, 1.2f);
    EXPECT_TRUE(builtAt.empty());
    // A locked part runs its sequence with hidden pieces, OnOpened included.
    EXPECT_EQ(openedAt.size(), 4u);
    EXPECT_FALSE(defaultPart->bodyParts[0]->gameObject().activeSelf());
}

TEST_F(RoomTest, FourPiecesFinishTheirWaitsAfter0_8sAndSettleAfter1_4s) {
    Record().Rooms.GetRoomData(RoomType::Library).GetRoomPart(1).SetPartState(RoomState::Unlocked);
    // The two pieces from the fixture are replaced by four at height 0.25, a height that no other
    // piece has, so a landing at the wrong saved position would show.
    otherPart->bodyParts.clear();
    for (int i = 0; i < 4; ++i) {
        GameObject* piece = Make("Extra" + std::to_string(i), &otherPart->gameObject(),
                                 Vec3(0.f, 0.25f, static_cast<float>(i)));
        otherPart->bodyParts.push_back(&piece->transform());
        // These pieces join after the part was set up, so their resting positions are entered by
        // hand; the part needs them to know where each piece lands.
        otherPart->savePartPositions[&piece->transform()] = piece->transform().localPosition();
    }
    // The part is loaded directly, without the room, so its sequence starts now and not after a
    // body drop.
    otherPart->Load(RoomType::Library);
    const double start = Now();
    EXPECT_TRUE(otherPart->IsOpening());
    // The fourth piece starts after three waits of 0.2 s. Two frames later it has hardly fallen,
    // so it is still more than 9 units above its place.
    StepSeconds(0.6 + 2 * kFrame);
    EXPECT_GT(PieceY(otherPart, 3), 0.25f + 9.f);  // the fourth has just started
    // The time already used is subtracted, so the rounding of the earlier steps does not add up.
    // Four waits end at 0.8 s, and the part stops counting as opening then, although its last
    // piece is still in the air.
    StepSeconds(0.8 - (Now() - start) + 2 * kFrame);
    EXPECT_FALSE(otherPart->IsOpening());
    // The fourth piece starts at 0.6 s and lands at 1.1 s; the remaining 0.3 s are its shake,
    // after which its scale is back to one.
    StepSeconds(1.4 - (Now() - start) + 2 * kFrame);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(PieceY(otherPart, i), 0.25f);
        EXPECT_EQ(otherPart->bodyParts[i]->localScale(), Vec3(1.f));
    }
}

TEST_F(RoomTest, OpeningAgainRestartsTheSequenceInsteadOfRunningTwo) {
    Record().Rooms.GetRoomData(RoomType::Library).GetRoomPart(0).SetPartState(RoomState::Unlocked);
    defaultPart->Load(RoomType::Library);
    // At 0.1 s the first piece is lifted but has not landed, as that takes 0.5 s, so the cut run
    // has fired no OnOpened. A run left going would push the count above four.
    StepSeconds(0.1);
    defaultPart->Open();
    StepSeconds(2.0);
    // The first run was cut after one piece; the second ran all four.
    EXPECT_EQ(openedAt.size(), 4u);
}

// The game's content with one change to its rooms.
class RoomsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        // The tests edit a copy, so the real content stays as it is. Overwriting is allowed
        // because a test may call SetUp again to put the copy back.
        std::filesystem::copy(HELIX_CONTENT_DIR, dir.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::ifstream in(dir.Path() / "templates/rooms.json");
        rooms = nlohmann::ordered_json::parse(in);
    }
    void TearDown() override { engine::Statics::ResetAll(); }
    std::string LoadProblem() {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the loader opens it.
        std::ofstream(dir.Path() / "templates/rooms.json") << rooms.dump(1);
        GameAssets assets;
        // Only a JsonError is turned into text; another exception passes through and fails the
        // test. An empty result means that the content loaded.
        try {
            assets.LoadContent(dir.Path());
        } catch (const engine::JsonError& e) {
            return e.what();
        }
        return "";
    }
    // The room template's child by name.
    nlohmann::ordered_json& Child(nlohmann::ordered_json& object, const std::string& name) {
        // Returns a reference into the tree, so an edit through it changes what LoadProblem
        // writes. The first child with the name wins, and a missing name throws, so a renamed
        // template does not go unnoticed.
        for (auto& c : object["children"]) {
            if (c["name"] == name)
                return c;
        }
        throw std::runtime_error("no child " + name);
    }

    testutil::ScratchDir dir;
    nlohmann::ordered_json rooms;
};

// The baseline for the tests below: the rooms still load after being parsed and written out again,
// so a later error comes from the edit and not from the rewriting.
TEST_F(RoomsContentTest, TheGameRoomsLoad) {
    EXPECT_EQ(LoadProblem(), "");
}

TEST_F(RoomsContentTest, RefusesTwoPartsOfOneRoomWithTheSameIndex) {
    auto& parts = Child(Child(rooms["templates"]["LibraryRoom"], "Body"), "Parts");
    // The third part takes index 0 as well. A part finds its record by its index, so two equal
    // ones in a room would share one saved state.
    parts["children"][2]["components"][0]["Index"] = 0;
    std::string problem = LoadProblem();
    EXPECT_NE(problem.find("rooms.json"), std::string::npos) << problem;
    EXPECT_NE(problem.find("/templates/LibraryRoom"), std::string::npos) << problem;
    EXPECT_NE(problem.find("two parts with index 0"), std::string::npos) << problem;
}

TEST_F(RoomsContentTest, RefusesAMiningRoomWithoutPointsOrWithoutMining) {
    auto& mining = Child(rooms["templates"]["ScienceRoom"], "Mining");
    // The list is emptied but its key stays, which is a different case from the missing key tested
    // further down.
    mining["components"][0]["miningPoints"] = nlohmann::ordered_json::array();
    std::string problem = LoadProblem();
    EXPECT_NE(problem.find("/templates/ScienceRoom"), std::string::npos) << problem;
    EXPECT_NE(problem.find("has no mining points"), std::string::npos) << problem;

    // Copies and parses the content afresh, so the emptied list of the first case cannot cause the
    // error expected from the second.
    SetUp();
    // Here the key itself is removed from the room's first component, so the room has no link to
    // its mining at all.
    rooms["templates"]["LaboratoryRoom"]["components"][0].erase("mining");
    problem = LoadProblem();
    EXPECT_NE(problem.find("/templates/LaboratoryRoom"), std::string::npos) << problem;
    EXPECT_NE(problem.find("has no mining"), std::string::npos) << problem;
}

}  // namespace
}  // namespace rooms_test
