/*
 * Runs minions through their life in rooms built by the fixture: being hired, mining, filling the
 * shelf, waiting and walking. Each test sets up a mesh and its rooms, loads the player record and
 * then steps the game, checking states, counts and times from outside. The numbers of slots,
 * places, points and minions are picked per test so that one limit is reached first, such as a
 * full shelf or a missing place. Hiring is driven by calling the zone directly, as its trigger
 * would.
 */
#include <algorithm>
#include <cmath>

#include "tests/game/hub/MinionFixture.h"

namespace minion_test {
namespace {

// Offsets from a room's origin. There are two points so that two minions can work at the same
// time.
const std::vector<Vec3> kTwoPoints{Vec3(-5.f, 0.f, 6.f), Vec3(5.f, 0.f, 6.f)};

// The loop in Pay also ends when the zone clears canDrop. That flag therefore tells the outcomes
// apart afterwards: false means the zone stopped by itself or never started, true means the time
// ran out first.
class MinionHireTest : public MinionTest {
protected:
    // Pays as the trigger drives the zone: the ring fired, then one loop step per frame, for
    // at most `seconds`.
    void Pay(MinionInteractionZone* zone, float seconds) {
        zone->OnEnter();
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && zone->canDrop; ++i) {
            Step();
            zone->OnUpdate();
        }
    }
};

TEST_F(MinionHireTest, TwoMinionsAtMostPricedByTheCurveAtTheCountHired) {
    BuildMesh();
    TestRoom lab = MakeRoom(RoomType::Laboratory, Vec3(0.f), kTwoPoints, 2, 4, 0);
    // The second room stays without hires throughout, to show that a hire in the first neither
    // spawns a minion here nor hides this label.
    TestRoom science = MakeRoom(RoomType::Science, Vec3(0.f, 0.f, 8.f), kTwoPoints, 2, 4, 0);
    playerStorage.ConcretePlayerData()->Inventory.AddResource(ResourceType::Money, 1000);
    LoadPlayer();
    Step();

    struct Case {
        int price;       // the curve at the count already hired
        int moneyAfter;  // what the hero keeps
    };
    // Starting from 1000, the first hire leaves 1000 - 150 = 850 and the second 850 - 400 = 450.
    const Case cases[] = {{150, 850}, {400, 450}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("hire " + std::to_string(i + 1));
        EXPECT_EQ(lab.zone->getPrice(), cases[i].price);
        EXPECT_TRUE(lab.label->gameObject().activeSelf());
        Pay(lab.zone, 10.f);
        EXPECT_FALSE(lab.zone->canDrop);
        EXPECT_EQ(lab.minions->MinionData->MinionCount, i + 1);
        EXPECT_EQ(Credited(ResourceType::Money), cases[i].moneyAfter);
        EXPECT_EQ(lab.minions->MinionData->GetCollectedResource(ResourceType::Money).Count, 0)
            << "the paid amount is cleared with every hire";
        ASSERT_EQ(lab.minions->minions.size(), static_cast<size_t>(i + 1))
            << "the new minion is spawned at once";
        EXPECT_EQ(science.minions->minions.size(), 0u) << "only the room whose count grew spawns";
    }

    // A third hire is refused: the ring firing starts nothing, and the label is gone.
    lab.zone->OnEnter();
    // The 450 left would still cover the last price of 400, so it is the count of two that stops
    // this hire and not a lack of money.
    EXPECT_FALSE(lab.zone->canDrop);
    EXPECT_FALSE(lab.label->gameObject().activeSelf());
    EXPECT_EQ(Credited(ResourceType::Money), 450);
    EXPECT_TRUE(science.label->gameObject().activeSelf());
}

TEST_F(MinionHireTest, LabelHiddenWhileTheRoomIsLockedAndShowsWhatIsStillOwed) {
    BuildMesh();
    TestRoom lab = MakeRoom(RoomType::Laboratory, Vec3(0.f), kTwoPoints, 2, 4, 0);
    // Overwrites the unlocked state MakeRoom has just recorded, and has to come before LoadPlayer,
    // when the room reads it.
    playerStorage.ConcretePlayerData()->Rooms.GetRoomData(RoomType::Laboratory).RoomState =
        RoomState::Locked;
    // Deliberately less than the first price: all 40 are taken and 150 - 40 = 110 remains owed, so
    // no minion is hired.
    playerStorage.ConcretePlayerData()->Inventory.AddResource(ResourceType::Money, 40);
    LoadPlayer();
    Step();
    EXPECT_FALSE(lab.label->gameObject().activeSelf());
    EXPECT_FALSE(lab.mining->gameObject().activeSelf()) << "no mining in a locked room";

    // Paying is not refused by the lock (the zone vanishes with its label in the content);
    // what is paid stays in the record and the label counts down to what is owed.
    Pay(lab.zone, 5.f);
    EXPECT_EQ(Credited(ResourceType::Money), 0);
    EXPECT_EQ(lab.minions->MinionData->GetCollectedResource(ResourceType::Money).Count, 40);
    EXPECT_EQ(lab.zone->currencyPrice(), 110);
    // The amount owed is right at once, but the label's text is only read after half a second,
    // which gives it time to follow.
    StepSeconds(0.5f);
    EXPECT_EQ(lab.label->priceText->text, "110");
    EXPECT_EQ(lab.minions->MinionData->MinionCount, 0);
}

class MinionCycleTest : public MinionTest {};

TEST_F(MinionCycleTest, TwoMinionsFillAFourSlotShelfThenBothWaitAtTheirPlaces) {
    BuildMesh();
    // Four slots are two loads of two, so one trip by each minion can fill the shelf.
    TestRoom lab = MakeRoom(RoomType::Laboratory, Vec3(0.f), kTwoPoints, 2, 4, 2);
    LoadPlayer();
    // Minions already in the record are spawned during LoadPlayer itself, before any step.
    ASSERT_EQ(lab.minions->minions.size(), 2u);
    Minion* a = lab.minions->minions[0];
    Minion* b = lab.minions->minions[1];

    // Both start waiting, and go to work at once since a point is free and the shelf empty.
    Step();
    EXPECT_TRUE(Working(a));
    EXPECT_TRUE(Working(b));

    // The tool and the load are sampled on every frame inside the condition, because a load is
    // gone again once it has been put down and a check after the wait would miss it.
    bool sawBook = false;
    int mostCarried = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            sawBook = sawBook || a->Tools->CurrencyToolType == ToolType::Xbook;
            mostCarried = std::max({mostCarried, Carried(a), Carried(b)});
            return Resting(lab.shelf) == 4;
        },
        60.f));
    EXPECT_TRUE(sawBook) << "the minion works with the book at a point";
    EXPECT_EQ(mostCarried, 2) << "two units are carried at a time";
    EXPECT_EQ(lab.shelf->Count(), 4);

    // Full: both go to the waiting area and stand at their own places, turned as the places.
    StepSeconds(8.f);
    // From the shelf to the farther place is about 8.5 units, nearly 3 s at the minions' speed, so
    // 8 s leaves ample time to arrive and turn.
    EXPECT_TRUE(Waiting(a));
    EXPECT_TRUE(Waiting(b));
    EXPECT_EQ(lab.waitArea->Count(), 2);
    EXPECT_NE(a->WaitState->gridPoint, b->WaitState->gridPoint);
    for (Minion* m : {a, b}) {
        const engine::Transform& place = *m->WaitState->gridPoint->PointTransform;
        EXPECT_LT(m->FlatDistance(place.position()), 0.5f);
        EXPECT_LT(engine::QuatAngle(m->transform().rotation(), place.rotation()), 2.f);
        EXPECT_EQ(m->Tools->CurrencyToolType, ToolType::Hand);
    }
    EXPECT_EQ(Resting(lab.shelf), 4) << "nothing more is put down";

    // The hero empties the shelf: both return to work and give their places back.
    lab.shelf->PickUp();
    // A single step is enough for both to change state, and their places are free from that
    // moment, not only once they have walked off.
    Step();
    EXPECT_TRUE(Working(a));
    EXPECT_TRUE(Working(b));
    EXPECT_EQ(lab.waitArea->Count(), 0);
    EXPECT_TRUE(StepUntil([&] { return Resting(lab.shelf) == 4; }, 60.f))
        << "they fill the shelf again";
}

TEST_F(MinionCycleTest, FirstUnitAtOnceLaterOnesTwoSecondsApart) {
    BuildMesh();
    // One minion, one point and six slots: nobody competes for the point and the shelf cannot
    // fill, so only the mining rhythm decides the times.
    TestRoom lab = MakeRoom(RoomType::Laboratory, Vec3(0.f), {Vec3(0.f, 0.f, 6.f)}, 1, 6, 1);
    LoadPlayer();
    Minion* m = lab.minions->minions[0];
    MiningPoint* point = lab.points[0];
    double arrived = -1.0;
    double first = -1.0;
    double second = -1.0;
    // Each moment is recorded once, on the first frame it is seen, and the loop stops at the
    // second unit or after 1200 frames.
    for (int i = 0; i < 60 * 20 && second < 0.0; ++i) {
        Step();
        if (arrived < 0.0 && m->FlatDistance(point->transform().position()) < 1.f)
            arrived = Now();
        if (first < 0.0 && Carried(m) == 1)
            first = Now();
        if (second < 0.0 && Carried(m) == 2)
            second = Now();
    }
    // A time still at -1 means the event never came, and the differences below would be
    // meaningless, so the test stops here.
    ASSERT_GE(arrived, 0.0);
    ASSERT_GE(second, 0.0);
    // The minion sees where the crowd moved it on the next frame's update.
    EXPECT_NEAR(first, arrived, 1.5 / 60.0) << "the first unit of its life comes on arrival";
    EXPECT_NEAR(second - first, 2.0, 1.5 / 60.0) << "one point: the next unit 2 s later";
}

TEST_F(MinionCycleTest, ShelfWithOneFreeSlotTakesOneUnitAndTheSecondIsLost) {
    BuildMesh();
    // The first load leaves one of the three slots free. The second would need 2 + 2 = 4, so one
    // of its units has nowhere to go.
    TestRoom lab = MakeRoom(RoomType::Laboratory, Vec3(0.f), kTwoPoints, 1, 3, 1);
    LoadPlayer();
    Minion* m = lab.minions->minions[0];
    ASSERT_TRUE(StepUntil([&] { return Resting(lab.shelf) == 2; }, 30.f));
    // The second load of two meets one free slot.
    ASSERT_TRUE(StepUntil([&] { return lab.shelf->Count() == 3; }, 30.f));
    // Checked on the very frame the last slot is taken: the minion does not keep the unit that
    // found no room.
    EXPECT_EQ(Carried(m), 0) << "the load is emptied either way";
    StepSeconds(5.f);
    EXPECT_EQ(Resting(lab.shelf), 3);
    EXPECT_TRUE(Waiting(m));
}

// Only the TEST_P test may call GetParam. The TEST_F test on this same class runs without a
// parameter.
class MinionWaitTest : public MinionTest, public ::testing::WithParamInterface<const char*> {};

// Every point out of use: resting after the hero's mining, or in a locked part.
TEST_P(MinionWaitTest, NoFreePointKeepsEveryMinionWaitingUntilOneIsFree) {
    // Copied into a string so that the comparisons below look at the text and not at pointers.
    const std::string why = GetParam();
    BuildMesh();
    TestRoom lab = MakeRoom(RoomType::Laboratory, Vec3(0.f), kTwoPoints, 2, 4, 2);
    RoomPart* part = nullptr;
    if (why == "locked part") {
        scene->BeginBatch();
        part = scene->CreateGameObject("Part", &lab.room->transform())->AddComponent<RoomPart>();
        part->playerStorageSO = &playerStorage;
        part->Index = 3;
        scene->EndBatch();
        for (MiningPoint* p : lab.points)
            p->parentPart = part;
        // The part is loaded and tied to its points before the minions are spawned, so they never
        // find a point free.
        part->Load(RoomType::Laboratory);
    }
    LoadPlayer();
    if (why == "resting") {
        for (MiningPoint* p : lab.points) {
            // The duration is set before SetParent(nullptr), which starts the rest. At 6 s the
            // points are still resting at the first check after 4 s and free again at the second
            // after 7 s.
            p->restoreDuration = 6.f;
            p->SetParent(nullptr);
        }
    }
    StepSeconds(4.f);
    for (Minion* m : lab.minions->minions) {
        EXPECT_TRUE(Waiting(m));
        EXPECT_LT(m->FlatDistance(m->WaitState->gridPoint->PointTransform->position()), 0.5f);
    }
    EXPECT_EQ(Resting(lab.shelf), 0);

    if (part) {
        // The record is changed first and the part opened after it, the same order the mining
        // tests use.
        part->PartData->PartState = RoomState::Unlocked;
        part->Open();
    }
    StepSeconds(3.f);
    for (Minion* m : lab.minions->minions)
        EXPECT_TRUE(Working(m)) << "a free point sends them back to work";
}

INSTANTIATE_TEST_SUITE_P(Points, MinionWaitTest, ::testing::Values("resting", "locked part"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "locked part" becomes "locked_part".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(MinionWaitTest, AMinionWithoutAPlaceKeepsItsLastDestinationAndIsNotTurned) {
    BuildMesh();
    // Two slots are filled by a single load, and then two minions have one place between them.
    TestRoom lab = MakeRoom(RoomType::Laboratory, Vec3(0.f), kTwoPoints, 1, 2, 2);
    LoadPlayer();
    ASSERT_TRUE(StepUntil([&] { return Resting(lab.shelf) == 2; }, 30.f));
    StepSeconds(8.f);
    // Which of the two gets the place is not fixed, so they are told apart by who holds one. If
    // neither did, the check that the placed one has a place would fail.
    Minion* placed = lab.minions->minions[0]->WaitState->gridPoint ? lab.minions->minions[0]
                                                                   : lab.minions->minions[1];
    Minion* extra =
        placed == lab.minions->minions[0] ? lab.minions->minions[1] : lab.minions->minions[0];
    EXPECT_TRUE(Waiting(placed));
    EXPECT_TRUE(Waiting(extra));
    EXPECT_NE(placed->WaitState->gridPoint, nullptr);
    EXPECT_EQ(extra->WaitState->gridPoint, nullptr);
    EXPECT_EQ(lab.waitArea->Count(), 1);
}

class MinionWalkTest : public MinionTest {};

TEST_F(MinionWalkTest, WalksAroundAWallOnTheMeshToItsPoint) {
    // A wall between the spawn point (z = -4) and the only point (z = 6), open at both ends.
    BuildMesh({{Vec3(0.f, 1.f, 1.f), engine::QuatIdentity(), Vec3(6.f, 1.f, 0.5f), false}});
    // The wall covers x from -6 to 6 and z from 0.5 to 1.5, right across the straight line from
    // spawn to point. Going round an end makes the way at least 16 units, over 5 s, which fits the
    // 15 s allowed.
    TestRoom lab = MakeRoom(RoomType::Laboratory, Vec3(0.f), {Vec3(0.f, 0.f, 6.f)}, 1, 6, 1);
    LoadPlayer();
    Minion* m = lab.minions->minions[0];
    ASSERT_TRUE(m->agent->isOnNavMesh());
    bool reached = false;
    for (int i = 0; i < 60 * 15 && !reached; ++i) {
        Step();
        const Vec3 p = m->transform().position();
        // These are the wall's own bounds, tested on every frame, since arriving alone would not
        // show that the minion had not cut through.
        ASSERT_FALSE(std::abs(p.x) < 6.f && std::abs(p.z - 1.f) < 0.5f)
            << "inside the wall at frame " << i;
        ASSERT_TRUE(m->agent->isOnNavMesh()) << "off the mesh at frame " << i;
        // Carrying a unit is what counts as reaching the point: the minion has then mined there
        // and not just come near.
        reached = Carried(m) > 0;
    }
    EXPECT_TRUE(reached) << "the minion mined at the point behind the wall";
    EXPECT_LT(m->FlatDistance(lab.points[0]->transform().position()), 1.f);
}

}  // namespace
}  // namespace minion_test
