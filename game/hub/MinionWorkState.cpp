/*
 * Runs the mining round of a minion: walk to a point, gather DNA, carry a full load to the shelf,
 * start again. LogicUpdate first checks that the point and the shelf are usable and then picks
 * Deliver or Mine by the load carried, so both rely on its checks and must not be called from
 * elsewhere without them. The load lives in the minion's inventory and the timer in this state, so
 * both survive a spell of waiting.
 */
#include "game/hub/MinionWorkState.h"

#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "game/frame/StateMachine.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroTools.h"
#include "game/hub/DNAMining.h"
#include "game/hub/MiningPoint.h"
#include "game/hub/Minion.h"
#include "game/hub/MinionWaitState.h"
#include "game/hub/RoomMinions.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesGrid.h"

namespace {

// Shows the tool unless it is already the one in hand (the work steps ask every frame).
void Hold(Minion& minion, ToolType tool) {
    // Tools is optional; a minion without it works with no visible tool.
    if (minion.Tools && minion.Tools->CurrencyToolType != tool)
        minion.Tools->ChangeTools(tool);
}

void HandsFree(Minion& minion) {
    if (minion.AnimationController)
        minion.AnimationController->SetWork(WorkType::None);
    Hold(minion, ToolType::Hand);
}

}  // namespace

void MinionWorkState::Enter() {
    RoomMinions* room = minion->RoomMinions;
    // Finding no point is not handled here: the next LogicUpdate sees the null and switches to
    // waiting.
    miningPoint = (room && room->Mining) ? room->Mining->GetFreeSpot() : nullptr;
}

void MinionWorkState::LogicUpdate() {
    RoomMinions* room = minion->RoomMinions;
    ResourcesGrid* shelf = room ? room->ResourcesGrid : nullptr;
    if (!miningPoint || miningPoint->IsBusy() || !shelf || shelf->Count() >= shelf->Size()) {
        stateMachine->ChangeState(minion->WaitState.get());
        // The state has been left at this point, so nothing below may run in this frame.
        return;
    }
    if (minion->Inventory.GetResourceCount(ResourceType::DNA) >= inventorySize)
        Deliver();
    else
        Mine();
}

void MinionWorkState::Deliver() {
    HandsFree(*minion);
    ResourcesGrid* shelf = minion->RoomMinions->ResourcesGrid;
    const engine::Vec3 target = shelf->transform().position();
    // The agent stops 0.1 from the shelf, so interactDistance has to be larger than that or the
    // load is never handed over.
    minion->SetDestination(target, ShelfStoppingDistance);
    if (minion->FlatDistance(target) >= interactDistance)
        return;
    const engine::Vec3 from = minion->transform().position();
    // Units the shelf has no slot for are lost; the load is emptied either way. The items stay
    // (at 0) so that carrying again allocates nothing.
    for (const auto& item : minion->Inventory.inventoryItems) {
        for (int32_t i = 0; i < item->Count; ++i)
            shelf->AddResource(from, item->ResourceType);
        item->Count = 0;
    }
}

void MinionWorkState::Mine() {
    const engine::Vec3 target = miningPoint->transform().position();
    minion->SetDestination(target, 0.f);
    if (minion->FlatDistance(target) >= interactDistance)
        return;
    if (minion->AnimationController)
        minion->AnimationController->SetWork(WorkType::Library);
    Hold(*minion, ToolType::Xbook);
    // The timer runs only within reach of the point; walking time does not count towards a unit.
    currencyDelay -= engine::Clock::deltaTime;
    if (currencyDelay > 0.f)
        return;
    currencyDelay = interactDelay;
    minion->Inventory.AddResource(ResourceType::DNA, 1);
    if (ResourcePoolController::PlayResourceMoveWithJumpAction.HasListeners()) {
        ResourcePoolController::PlayResourceMoveWithJumpAction.Invoke(
            minion->transform().position(), &minion->transform(), ResourceType::DNA, {}, false,
            TokenPause);
    }
    // A point is chosen anew after each unit. If it is the same one, the pose and tool stay;
    // otherwise the hands are freed for the walk. A null result leads to waiting on the next
    // update.
    MiningPoint* next = minion->RoomMinions->Mining->GetFreeSpot();
    if (next != miningPoint)
        HandsFree(*minion);
    miningPoint = next;
}

void MinionWorkState::Exit() {
    HandsFree(*minion);
}
