#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "game/hub/Hub.h"
#include "game/hub/IEventTrigger.h"

namespace {

struct Milestone : IEventTrigger {
    explicit Milestone(int level) : level(level) {}
    int TargetLevel() const override { return level; }
    int level;
};

class HubTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Statics::ResetAll(); }
    void TearDown() override { engine::Statics::ResetAll(); }
    engine::Scene scene{"hub"};
    Hub* hub = scene.CreateGameObject("Hub")->AddComponent<Hub>();
};

TEST_F(HubTest, AdvertisesTheNextMilestoneAndWhatIsOneLevelAway) {
    // Rooms requiring 1, 2, 4, 4 and 6, registered in that order.
    std::vector<Milestone> rooms{Milestone(1), Milestone(2), Milestone(4), Milestone(4),
                                 Milestone(6)};
    for (Milestone& m : rooms)
        hub->AddTrigger("rooms", &m);
    struct Case {
        int heroLevel;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {1, {true, true, false, false, false}},  // the first two
        {2, {true, true, true, false, false}},   // and the first level-4 room
        {3, {true, true, true, true, false}},    // both level-4 rooms
        {4, {true, true, true, true, true}},     // the level-6 room from level 4 on
        {5, {true, true, true, true, true}},    {9, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hero level " + std::to_string(c.heroLevel));
        for (size_t i = 0; i < rooms.size(); ++i)
            EXPECT_EQ(hub->CanShow("rooms", &rooms[i], c.heroLevel), c.shown[i]) << "room " << i;
    }
}

TEST_F(HubTest, GroupsAreSeparateAndAnUnknownGroupShowsEverything) {
    Milestone far(10);
    Milestone near(3);
    Milestone other(10);
    hub->AddTrigger("parts_Laboratory", &near);
    hub->AddTrigger("parts_Laboratory", &far);
    hub->AddTrigger("parts_Laboratory", &far);  // once only
    hub->AddTrigger("parts_Science", &other);
    EXPECT_EQ(hub->eventTriggers["parts_Laboratory"].size(), 2u);
    // At level 1 the Laboratory's next milestone is level 3; its level-10 part stays hidden,
    // while the Science's only part is its own group's milestone.
    EXPECT_TRUE(hub->CanShow("parts_Laboratory", &near, 1));
    EXPECT_FALSE(hub->CanShow("parts_Laboratory", &far, 1));
    EXPECT_TRUE(hub->CanShow("parts_Science", &other, 1));
    EXPECT_TRUE(hub->CanShow("rooms", &far, 1));
    // On a tie the earliest registered is the milestone.
    Milestone tieA(5);
    Milestone tieB(5);
    hub->AddTrigger("tie", &tieA);
    hub->AddTrigger("tie", &tieB);
    EXPECT_TRUE(hub->CanShow("tie", &tieA, 1));
    EXPECT_FALSE(hub->CanShow("tie", &tieB, 1));
    hub->RemoveTrigger(&tieA);
    EXPECT_TRUE(hub->CanShow("tie", &tieB, 1));
}

}  // namespace
