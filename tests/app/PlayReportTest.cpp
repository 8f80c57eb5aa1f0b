/*
 * Drives the two helpers of the autoplay bot by hand. PlayReport is shown the player's record at
 * rising times and must turn the differences into events, earnings per minute and a final state,
 * which the tests read back directly or through ToJson. NavWalker is given a goal, a position and
 * the camera's axes and must answer with a stick value. Both keep state between calls, so each
 * test makes its own object and the order of its calls matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/bot/NavWalker.h"
#include "app/bot/PlayReport.h"
#include "game/progress/PlayerData.h"

namespace {

TEST(PlayReportTest, WhatTheStartingRecordHoldsIsNotReportedButLaterChangesAre) {
    PlayerData data;
    data.Inventory.AddResource(ResourceType::Money, 25);
    data.Rooms.GetRoomData(RoomType::Laboratory).SetRoomState(RoomState::Unlocked);
    data.HeroData.Level = 3;
    PlayReport report;
    // A null record must not count as the starting point, or everything held at 5 s would be
    // reported as new.
    report.Observe(4.0, nullptr);  // before the record exists
    report.Observe(5.0, &data);
    EXPECT_TRUE(report.Events().empty());

    data.HeroData.Level = 5;  // two levels at once
    data.Rooms.GetRoomData(RoomType::Library).SetRoomState(RoomState::Unlocked);
    data.Rooms.GetRoomData(RoomType::Library).GetRoomPart(1).SetPartState(RoomState::Unlocked);
    data.MinionsData.GetMinionData(RoomType::Laboratory).AddCount(1);
    data.MutantsData.GetMutantData(MutantType::Storm).SetAvialableStatus(true);
    data.PlayerPropertiesValues.UpgradeProperty(PropertyType::Force, 2);
    // One look finds every change since the last, so they share its time, 70 s, whenever they were
    // really made.
    report.Observe(70.0, &data);
    data.MinionsData.GetMinionData(RoomType::Laboratory).AddCount(1);
    data.MutantsData.GetMutantData(MutantType::Storm).AddLevel(1);
    report.Observe(80.0, &data);

    // What the value holds depends on the kind: the level reached, the part's index, the new
    // count, or 0 for a room, which has no number to give.
    struct Expected {
        const char* kind;
        const char* name;
        int value;
        double t;
    };
    const Expected expected[] = {
        {"heroLevel", "", 4, 70.0},        {"heroLevel", "", 5, 70.0},
        {"room", "Library", 0, 70.0},      {"part", "Library", 1, 70.0},
        {"minion", "Laboratory", 1, 70.0}, {"mutant", "Storm", 1, 70.0},
        {"upgrade", "Force", 2, 70.0},     {"minion", "Laboratory", 2, 80.0},
        {"mutantLevel", "Storm", 2, 80.0},
    };
    // Asserted, since the loop indexes the events by the length of the expected list.
    ASSERT_EQ(report.Events().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = report.Events()[i];
        EXPECT_EQ(e.kind, expected[i].kind) << i;
        EXPECT_EQ(e.name, expected[i].name) << i;
        EXPECT_EQ(e.value, expected[i].value) << i;
        EXPECT_DOUBLE_EQ(e.t, expected[i].t) << i;
    }
}

// The minute is the time divided by 60, rounded down: 30 s is minute 0, 130 s minute 2 and 185 s
// minute 3.
TEST(PlayReportTest, EarningsAndSpendingLandInTheirMinute) {
    PlayerData data;
    data.Inventory.AddResource(ResourceType::Money, 25);
    PlayReport report;
    report.Observe(1.0, &data);
    data.Inventory.AddResource(ResourceType::Money, 10);   // minute 0: +10
    data.Inventory.DropResource(ResourceType::Money, 20);  //           -20
    report.Observe(30.0, &data);
    data.Inventory.AddResource(ResourceType::DNA, 7);  // a new item in minute 2
    report.Observe(130.0, &data);
    data.Inventory.AddResource(ResourceType::Money, 5);  // earned and spent in one frame
    data.Inventory.DropResource(ResourceType::Money, 8);
    // The balance only falls by 3 here, yet 5 earned and 8 spent are expected, so comparing
    // balances between frames would not be enough.
    report.Observe(131.0, &data);
    data.Inventory.DropResource(ResourceType::DNA, 100);  // takes only the 7 held
    report.Observe(185.0, &data);

    const auto& m = report.Minutes();
    // Minute 1 has an entry although nothing happened in it, which keeps the index equal to the
    // minute.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].money.earned, 10);
    EXPECT_EQ(m[0].money.spent, 20);
    EXPECT_EQ(m[1].money.earned + m[1].money.spent + m[1].dna.earned, 0);
    EXPECT_EQ(m[2].money.earned, 5);
    EXPECT_EQ(m[2].money.spent, 8);
    EXPECT_EQ(m[2].dna.earned, 7);
    // Spending counts what was really taken, 7, and not the 100 asked for.
    EXPECT_EQ(m[3].dna.spent, 7);

    const auto j = report.ToJson();
    // The 25 held at the start are not earnings: 10 + 5 = 15 earned and 20 + 8 = 28 spent, which
    // leaves 25 + 15 - 28 = 12.
    EXPECT_EQ(j["totals"]["Money"]["earned"], 15);
    EXPECT_EQ(j["totals"]["Money"]["spent"], 28);
    EXPECT_EQ(j["final"]["Money"], 12);
}

// Chart points come 5 s apart; what changed after the last of them is still the final state.
TEST(PlayReportTest, TheFinalStateIsTheLastFrameObserved) {
    PlayerData data;
    PlayReport report;
    report.Observe(1.0, &data);
    data.Inventory.AddResource(ResourceType::DNA, 3);
    report.Observe(2.5, &data);
    const auto j = report.ToJson();
    // The look at 1 s made the only point; 2.5 s is too soon for another, so the DNA shows in the
    // final state alone.
    EXPECT_EQ(j["timeline"].size(), 1u);
    EXPECT_DOUBLE_EQ(j["final"]["t"].get<double>(), 2.5);
    EXPECT_EQ(j["final"]["DNA"], 3);
}

TEST(PlayReportTest, ALoadedRecordReplacingTheFirstIsANewStartingPoint) {
    PlayerData fresh;
    PlayerData loaded;
    loaded.Rooms.GetRoomData(RoomType::Science).SetRoomState(RoomState::Unlocked);
    loaded.Inventory.AddResource(ResourceType::Money, 500);
    loaded.HeroData.Level = 7;
    PlayReport report;
    report.Observe(1.0, &fresh);
    // A different record object, not a change to the first one. Compared with it, this would
    // report 500 money earned, four or more events of levels gained and an unlocked room.
    report.Observe(2.0, &loaded);
    EXPECT_TRUE(report.Events().empty());
    EXPECT_EQ(report.ToJson()["totals"]["Money"]["earned"], 0);
}

TEST(PlayReportTest, TheChartIsNamedAfterTheReport) {
    EXPECT_EQ(PlayReport::SvgPath("out/run.json"), "out/run.svg");
    // The dot belongs to the directory, so the file has no extension to replace and the new one is
    // appended.
    EXPECT_EQ(PlayReport::SvgPath("out.d/run"), "out.d/run.svg");
    EXPECT_EQ(PlayReport::SvgPath("report"), "report.svg");
}

TEST(NavWalkerTest, TheStickFollowsTheCameraOnTheGround) {
    struct Case {
        engine::Vec3 direction;
        engine::Vec3 right;
        engine::Vec2 stick;
    };
    // forward = right x up, as the hero reads the camera.
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}, {1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1}},
        {{-3, 0, -3}, {1, 0, 0}, {-0.70710677f, -0.70710677f}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1}},  // a camera turned a quarter round
        {{0, 5, 0}, {1, 0, 0}, {0, 0}},   // straight up is no direction on the ground
    };
    for (const Case& c : cases) {
        // With right along x this gives forward along z. In the quarter-turn case, right (0, 0,
        // -1) gives forward (1, 0, 0), so walking along x means pushing the stick straight up.
        const engine::Vec3 forward = glm::cross(c.right, engine::kVecUp);
        const engine::Vec2 stick = NavWalker::StickFor(c.direction, c.right, forward);
        EXPECT_NEAR(stick.x, c.stick.x, 1e-5f);
        EXPECT_NEAR(stick.y, c.stick.y, 1e-5f);
        // Fed back through the hero's own mapping, the stick walks along the direction.
        const engine::Vec3 move = c.right * stick.x + forward * stick.y;
        // Height is dropped as on the ground. Straight up leaves a zero vector, which cannot be
        // normalised, hence the length check.
        const engine::Vec3 flat(c.direction.x, 0.f, c.direction.z);
        if (glm::length(flat) > 0.f) {
            EXPECT_GT(glm::dot(glm::normalize(move), glm::normalize(flat)), 0.9999f);
        }
    }
}

TEST(NavWalkerTest, WithoutAMeshItWalksStraightAndStopsWithinReach) {
    NavWalker walker(1);
    walker.SetGoal({4, 0, 3});
    const engine::Vec3 right{1, 0, 0};
    const engine::Vec3 forward = glm::cross(right, engine::kVecUp);
    engine::Vec2 stick = walker.Steer(nullptr, {0, 0, 0}, right, forward, 0.5f, 1 / 60.f);
    // The goal is 5 away, 4 along right and 3 along forward, so the unit stick is 4/5 and 3/5.
    EXPECT_NEAR(stick.x, 0.8f, 1e-5f);
    EXPECT_NEAR(stick.y, 0.6f, 1e-5f);
    EXPECT_TRUE(walker.Walking());
    // Now 0.3 from the goal, inside the reach of 0.5, so the stick must return to rest.
    stick = walker.Steer(nullptr, {3.7f, 0, 3}, right, forward, 0.5f, 1 / 60.f);
    EXPECT_EQ(stick, engine::Vec2(0.f));
    EXPECT_FALSE(walker.Walking());
}

TEST(NavWalkerTest, AHeroThatMakesNoHeadwaySidesteps) {
    NavWalker walker(1);
    walker.SetGoal({0, 0, 10});
    const engine::Vec3 right{1, 0, 0};
    const engine::Vec3 forward = glm::cross(right, engine::kVecUp);
    engine::Vec2 stick(0.f);
    // Pressed against a wall: the hero stays where it is for over a second.
    for (int frame = 0; frame < 70; ++frame)
        stick = walker.Steer(nullptr, {0, 0, 0}, right, forward, 0.5f, 1 / 60.f);
    // 70 frames of 1/60 s are about 1.17 s, long enough for one sidestep and too short for a
    // second.
    EXPECT_EQ(walker.Sidesteps(), 1);
    // The goal lies straight along forward, so a sidestep is all x. Either side will do, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(stick.x), 1.f, 1e-5f);  // across the way ahead
    EXPECT_NEAR(stick.y, 0.f, 1e-5f);
}

}  // namespace
