/*
 * Plays one scripted run of the whole game and checks it at stops in game time. A recorded stick
 * input walks the hero to the terminal, the upgrade panel opens there, its card's button takes the
 * first training slot, and the closing button returns to the game panel. Each stage builds on the
 * state the one before it left, so the checks can't be reordered. Results are read from the card,
 * the scene's objects and the player record, which must agree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/combat/DummyBody.h"
#include "game/combat/TrainingSlot.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/UIController.h"
#include "game/hub/RoomPart.h"
#include "game/progress/RoomPartData.h"
#include "game/ui/InfoBarController.h"
#include "game/ui/MutantsCounterView.h"
#include "game/ui/ObjectRenderer.h"
#include "game/ui/SlotCard.h"
#include "game/ui/UpgradeMutantsPanel.h"
#include "support/SessionFixture.h"

namespace {

// The real game: the hero walks from the spawn point to the mutant terminal's ring at
// (-6, 0, -8) and stands there until the panel opens.
class MutantUpgradeSessionTest : public SessionFixture {
protected:
    void SetUp() override {
        const auto timeline = dir.Path() / "input.jsonl";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the session is given its path. The stick vector has a length of about
        // 1 and is held from 7.0 s to 8.27 s, a walk of 1.27 s; another spawn point, ring position
        // or hero speed needs new numbers here.
        std::ofstream(timeline) << "{\"t\":7.0,\"stick\":[-0.949,-0.316]}\n"
                                   "{\"t\":8.27,\"release\":true}\n";
        CommandLine o = Options();
        o.input = timeline.string();
        Begin(o);
        session->Start();
    }
};

TEST_F(MutantUpgradeSessionTest, StandingAtTheTerminalOpensThePanelOnTheFreeSlot) {
    // Stops just as the stick is first pushed, so the closed panel and the links between the
    // objects are checked before the hero has walked.
    RunUntil(7.0);
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    auto* panel = session->World().FindObjectOfType<UpgradeMutantsPanel>(true);
    auto* zone = session->World().FindObjectOfType<TrainingZone>(true);
    auto* stage = session->World().FindObjectOfType<ObjectRenderer>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(panel->slotCard, nullptr);
    EXPECT_EQ(panel->trainingZone, zone) << "injected";
    EXPECT_EQ(panel->slotCard->objectRenderer, stage) << "injected";
    EXPECT_FALSE(panel->container->gameObject().activeSelf());

    // The stick is released at 8.27 s, which leaves about 1.7 s of standing still for the panel to
    // open.
    RunUntil(10.0);
    ASSERT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::UpgradeMutants);
    ASSERT_TRUE(panel->container->gameObject().activeSelf());
    ASSERT_EQ(panel->slotPresets.size(), zone->Slots().size());
    // Together with the equal sizes above, this proves the zone has a slot, so taking element 0
    // below is valid.
    ASSERT_FALSE(panel->slotPresets.empty());
    SlotCard& card = *panel->slotCard;
    TrainingSlot* first = zone->Slots()[0];
    ASSERT_EQ(first->Price, 0) << "the content's first slot is the tutorial's free one";
    EXPECT_TRUE(card.containerAddSlot->gameObject().activeSelf());
    EXPECT_EQ(card.buttonInteractText->text, "Free");
    EXPECT_NE(dynamic_cast<DummyBody*>(stage->currencyObject), nullptr);
    ASSERT_NE(stage->CurrentCopy(), nullptr);
    EXPECT_TRUE(stage->CurrentCopy()->activeInHierarchy());

    // Taking the free slot opens its room part in the record and takes no money.
    const int money = Record()->Inventory.GetResourceCount(ResourceType::Money);
    ASSERT_TRUE(card.buttonInteract->Click());
    // The room part's data is dereferenced on the next line, so a null has to end the test here.
    ASSERT_NE(first->ParentRoomPart->PartData, nullptr);
    EXPECT_EQ(first->ParentRoomPart->PartData->PartState, RoomState::Unlocked);
    EXPECT_EQ(Record()
                  ->Rooms.GetRoomData(RoomType::Training)
                  .GetRoomPart(first->ParentRoomPart->Index)
                  .PartState,
              RoomState::Unlocked);
    EXPECT_EQ(Record()->Inventory.GetResourceCount(ResourceType::Money), money);
    EXPECT_EQ(card.buttonInteractText->text, "Avialable");
    EXPECT_EQ(zone->AvialableSlotsCount(), 1);
    // The Training room is still locked, its slots hidden with it: the counter counts the
    // slot all the same, once the part's first piece is down.
    auto* room = first->ParentRoomPart->transform().parent();
    // Climbs from the room part's parent until it meets an inactive ancestor. Running past the
    // root gives null, which means that everything above the part is active and the hidden case
    // isn't being tested.
    while (room && room->gameObject().activeSelf())
        room = room->parent();
    EXPECT_NE(room, nullptr) << "the slot's room is shown";
    RunUntil(session->Time() + 0.5);
    auto* bar = session->World().FindObjectOfType<InfoBarController>(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->mutantsCounterView, nullptr);
    // The 1 is the slot just taken, the same number AvialableSlotsCount gave above.
    EXPECT_EQ(bar->mutantsCounterView->mutantsCounterText->text, "0/1");

    ASSERT_TRUE(panel->buttonClose->Click());
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    EXPECT_FALSE(panel->container->gameObject().activeSelf());
}

}  // namespace
