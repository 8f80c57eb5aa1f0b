/*
 * Keeps a waiting minion at a reserved place in its room. Enter reserves the place, LogicUpdate
 * walks the minion there while checking whether work is possible, and Exit gives the place back. A
 * minion without a place still makes that check.
 */
#include "game/hub/MinionWaitState.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "game/frame/StateMachine.h"
#include "game/hub/DNAMining.h"
#include "game/hub/Minion.h"
#include "game/hub/MinionWorkState.h"
#include "game/hub/RoomMinions.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/GridPoint.h"
#include "game/resources/ResourcesGrid.h"

void MinionWaitState::Enter() {
    RoomMinions* room = minion->RoomMinions;
    GridPoint* place = room ? room->GetFreePoint() : nullptr;
    // Must come before SetBusy(true): if the search returned the place already held, releasing it
    // afterwards would mark it free.
    Release();
    gridPoint = place;
    if (gridPoint)
        gridPoint->SetBusy(true);
}

void MinionWaitState::LogicUpdate() {
    if (gridPoint && gridPoint->PointTransform) {
        const engine::Transform& place = *gridPoint->PointTransform;
        const engine::Vec3 target = place.position();
        minion->SetDestination(target, 0.f);
        if (minion->FlatDistance(target) < distanceRotate) {
            engine::Transform& self = minion->transform();
            // At 60 frames a second t is 15 / 60 = 0.25 of the remaining turn. The clamp stops
            // frames longer than 1/15 s from overshooting.
            const float t = std::clamp(engine::Clock::deltaTime * RotateRate, 0.f, 1.f);
            self.SetRotation(glm::slerp(self.rotation(), place.rotation(), t));
        }
    }
    RoomMinions* room = minion->RoomMinions;
    if (!room || !room->Mining || !room->ResourcesGrid)
        return;
    // The shelf first: it is full while the minion waits, and the free spots are a longer question.
    if (room->ResourcesGrid->IsEmpty() && room->Mining->AvialableSpot())
        stateMachine->ChangeState(minion->WorkState.get());
}

void MinionWaitState::Exit() {
    Release();
}

void MinionWaitState::Release() {
    if (gridPoint)
        gridPoint->SetBusy(false);
    gridPoint = nullptr;
}
