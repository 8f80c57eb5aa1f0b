/*
 * Drives a resource shelf through scene steps, from a unit given to it until the hero carries it
 * off. Giving a unit reserves a slot and sends a token; when it lands, a body rests in the slot
 * and the label changes. A hero inside the trigger then sends the resting bodies to his stack. The
 * checks keep three numbers apart: slots taken, bodies at rest and units pending on the stack. The
 * fixture wires the shelf inside a scene batch and constructs the grid once that batch has closed.
 */
#include "engine/platform/Keyboard.h"
#include "engine/ui/CanvasGroup.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/ResourcesCountView.h"
#include "game/resources/ResourcesGrid.h"
#include "tests/game/resources/ResourcesFixture.h"

namespace resources_test {
namespace {

// A shelf of six slots at x = 10 with its label and a trigger the hero can walk into.
class ResourcesGridTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // The batch holds back the creation hooks until EndBatch, so the grid and its label have
        // their references when the hooks run.
        scene->BeginBatch();
        GameObject* shelf = scene->CreateGameObject("Shelf");
        shelf->transform().SetPosition(Vec3(10.f, 0.f, 0.f));
        shelf->AddComponent<engine::SphereCollider>(1.f, true);
        auto* slots = shelf->AddComponent<CustomGrid>();
        for (int i = 0; i < 6; ++i) {
            GameObject* slot =
                scene->CreateGameObject("Slot" + std::to_string(i), &shelf->transform());
            slot->transform().SetLocalPosition(Vec3(0.3f * i, 0.f, 0.f));
            slots->gridPoints.push_back(GridPoint{});
            slots->gridPoints.back().PointTransform = &slot->transform();
        }
        GameObject* labelObject = scene->CreateGameObject("Label", &shelf->transform());
        group = labelObject->AddComponent<engine::CanvasGroup>();
        group->alpha = 0.f;
        text = scene->CreateGameObject("Text", &labelObject->transform())
                   ->AddComponent<engine::Text>();
        view = labelObject->AddComponent<ResourcesCountView>();
        view->canvasGroup = group;
        view->countText = text;
        grid = shelf->AddComponent<ResourcesGrid>();
        grid->customGrid = slots;
        grid->resourcesCountView = view;
        scene->EndBatch();
        grid->Construct(controller, bodyPool);
        // Twenty units from the shelf and well outside its trigger of radius 1, so a test starts
        // with no pickup under way.
        PlaceHero(Vec3(-10.f, 0.f, 0.f));
        Step();
    }
    // A type with no entry on the stack counts as zero, so callers need no null check.
    int Pending(ResourceType type) {
        const StackNotify* n = stack->ResourcesStackNotifies.GetStackNotify(type);
        return n ? n->Count : 0;
    }
    // Counts landed bodies, while grid->Count() also includes slots reserved for units in flight:
    // two given units followed by Q make 4 here and 6 there.
    int RestingBodies() const { return static_cast<int>(grid->GridPairs().size()); }
    void Give(int units, Vec3 from = Vec3(10.f, 0.5f, 5.f)) {
        for (int i = 0; i < units; ++i)
            grid->AddResource(from, ResourceType::DNA);
    }
    void PressQ() {
        engine::Keyboard::Press(engine::Key::Q);
        Step();
        // The key is let go and the frame ended so that a second call registers as a new press and
        // no key stays down for later tests.
        engine::Keyboard::Release(engine::Key::Q);
        engine::Keyboard::EndFrame();
    }

    engine::CanvasGroup* group = nullptr;
    engine::Text* text = nullptr;
    ResourcesCountView* view = nullptr;
    ResourcesGrid* grid = nullptr;
};

TEST_F(ResourcesGridTest, LabelStartsAtZeroOfZeroHiddenAndShowsOnceAUnitLands) {
    EXPECT_EQ(text->text, "0/0");
    // Longer than a whole fade, so a label that had wrongly started to show would be visible by
    // now.
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    Give(1);
    EXPECT_EQ(grid->Count(), 1) << "reserved while in flight";
    EXPECT_EQ(text->text, "0/0") << "the label changes when the unit lands";
    StepSeconds(3.f);
    EXPECT_EQ(RestingBodies(), 1);
    EXPECT_EQ(text->text, "1/6");
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
}

TEST_F(ResourcesGridTest, HeroTakesRestingBodiesWhileReservedSlotsWaitForTheirTokens) {
    Give(4);
    StepSeconds(3.f);
    ASSERT_EQ(RestingBodies(), 4);
    Give(2, Vec3(10.f, 0.5f, 12.f));  // farther away: still flying when the hero arrives
    EXPECT_EQ(grid->Count(), 6);
    EXPECT_FALSE(grid->CanLoad());

    PlaceHero(Vec3(10.f, 0.f, 0.f));
    Step();
    // Of six taken slots, the four with resting bodies are emptied; the two reserved ones stay
    // taken, hence 2/6.
    EXPECT_EQ(Pending(ResourceType::DNA), 4);
    EXPECT_EQ(BusyTokens(ResourceType::DNA), 2 + 4) << "two landing, four flying to the hero";
    EXPECT_EQ(RestingBodies(), 0);
    EXPECT_EQ(text->text, "2/6");
    for (ResourceBody* b : bodyPool->Bodies()) {
        if (!b->IsBusy) {
            EXPECT_EQ(b->transform().parent(), &bodyPool->transform());
        }
    }

    // The hero leaves before the two late units land; if he stayed in the trigger he would collect
    // them too.
    PlaceHero(Vec3(-10.f, 0.f, 0.f));
    StepSeconds(4.f);
    EXPECT_EQ(RestingBodies(), 2);
    EXPECT_EQ(grid->Count(), 2);
    EXPECT_EQ(text->text, "2/6");
    EXPECT_EQ(Credited(ResourceType::DNA), 4);
}

TEST_F(ResourcesGridTest, FullShelfStoresNothingMore) {
    Give(5);
    Give(2);
    EXPECT_EQ(grid->Count(), 6) << "of two units only one found a slot";
    StepSeconds(3.f);
    EXPECT_EQ(RestingBodies(), 6);
    // A refused unit must not start a flight either, so the busy tokens are compared before and
    // after.
    const int tokensBefore = BusyTokens(ResourceType::DNA);
    Give(1);
    EXPECT_EQ(BusyTokens(ResourceType::DNA), tokensBefore);
    EXPECT_EQ(text->text, "6/6");
}

TEST_F(ResourcesGridTest, EmptiedShelfFadesItsLabelOut) {
    Give(2);
    StepSeconds(3.f);
    ASSERT_FLOAT_EQ(group->alpha, 1.f);
    PlaceHero(Vec3(10.f, 0.f, 0.f));
    Step();
    EXPECT_EQ(text->text, "0/6");
    // The fade is caught halfway first, then after 0.35 seconds in total it must have finished.
    StepSeconds(0.15f);
    EXPECT_GT(group->alpha, 0.f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

TEST_F(ResourcesGridTest, ShelfThatCannotBePickedUpIgnoresTheHero) {
    grid->canPickup = false;
    Give(3);
    StepSeconds(3.f);
    PlaceHero(Vec3(10.f, 0.f, 0.f));
    Step(3);
    EXPECT_EQ(RestingBodies(), 3);
    EXPECT_EQ(Pending(ResourceType::DNA), 0);
}

TEST_F(ResourcesGridTest, QFillsEveryFreeSlotWithDnaAtOnceAndNothingWhenFull) {
    Give(2);
    PressQ();
    EXPECT_EQ(grid->Count(), 6);
    // Six slots less the two reserved by flying units leaves four to fill.
    EXPECT_EQ(RestingBodies(), 4) << "bodies appear at once, without flights";
    EXPECT_EQ(text->text, "6/6") << "taken slots include the two still in flight";
    EXPECT_EQ(Pending(ResourceType::DNA), 0);
    StepSeconds(3.f);
    EXPECT_EQ(RestingBodies(), 6);

    const size_t bodies = bodyPool->Bodies().size();
    PressQ();
    EXPECT_EQ(RestingBodies(), 6);
    // An unchanged pool size shows that the second press did not create spare bodies either.
    EXPECT_EQ(bodyPool->Bodies().size(), bodies);
    for (const auto& pair : grid->GridPairs()) {
        EXPECT_EQ(pair.second->ResourceType, ResourceType::DNA);
    }
}

TEST_F(ResourcesGridTest, LastRestingBodyAndDroppedBodiesFreeTheirSlot) {
    Give(3);
    StepSeconds(3.f);
    auto [point, body] = grid->GetFirstBody();
    ASSERT_NE(point, nullptr);
    // Slots 0 to 2 are filled and GetFirstBody gives the last of them, whereas DropResource below
    // empties slot 0, which becomes the next free one.
    EXPECT_EQ(point, &grid->customGrid->gridPoints[2]);
    EXPECT_EQ(body->transform().parent(), point->PointTransform);

    grid->DropResource(ResourceType::DNA);
    EXPECT_EQ(RestingBodies(), 2);
    EXPECT_EQ(grid->Count(), 2) << "a dropped body leaves its slot free";
    EXPECT_EQ(grid->customGrid->GetFreePoint(), &grid->customGrid->gridPoints[0]);
    // No Money rests on the shelf, so the call changes nothing.
    grid->DropResource(ResourceType::Money);
    EXPECT_EQ(RestingBodies(), 2);
}

TEST_F(ResourcesGridTest, UnitLandsAtOnceWhenNoTokenPoolListens) {
    tokenPool->SetEnabled(false);
    Give(1);
    // No step runs between giving and checking: without a token flight the landing happens inside
    // AddResource.
    EXPECT_EQ(RestingBodies(), 1);
    EXPECT_EQ(text->text, "1/6");
}

// The grid is used without a scene here. GetFreePoint gives the lowest free index: with slots 0
// and 2 busy it is slot 1, and with none free it is null.
TEST(GridPointTest, SlotsAreTakenFirstFreeAndReset) {
    CustomGrid grid;
    grid.gridPoints.resize(3);
    EXPECT_EQ(grid.GetFreePoint(), &grid.gridPoints[0]);
    grid.gridPoints[0].SetBusy(true);
    grid.gridPoints[2].SetBusy(true);
    EXPECT_EQ(grid.Count(), 2);
    EXPECT_EQ(grid.GetFreePoint(), &grid.gridPoints[1]);
    grid.gridPoints[1].SetBusy(true);
    EXPECT_EQ(grid.GetFreePoint(), nullptr);
    grid.ResetPoints();
    EXPECT_EQ(grid.Count(), 0);
}

}  // namespace
}  // namespace resources_test
