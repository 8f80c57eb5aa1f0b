/*
 * Runs the rest of a mining point as a routine whose handle doubles as the resting flag, and tells
 * listeners when the point may be free again.
 */
#include "game/hub/MiningPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/hub/RestoreProgress.h"
#include "game/hub/RoomPart.h"
#include "game/progress/RoomPartData.h"

bool MiningPoint::IsResting() const {
    return restoreRoutine && gameObject().scene().Routines().IsRunning(restoreRoutine);
}

bool MiningPoint::lockedPart() const {
    return parentPart && parentPart->PartData &&
           parentPart->PartData->PartState == RoomState::Locked;
}

bool MiningPoint::IsBusy() const {
    return IsResting() || lockedPart();
}

void MiningPoint::SetParent(DNAMiningZone* miningZone) {
    parentZone = miningZone;
    if (miningZone)
        return;
    // Without the stop, the old routine would raise OnRestored too early: a 15 second rest
    // restarted after 10 ends at 25.
    if (restoreRoutine)
        StopRoutine(restoreRoutine);
    restoreRoutine = StartRoutine(WaitRestore());
}

engine::Routine MiningPoint::WaitRestore() {
    if (restoreProgress)
        restoreProgress->Play(restoreDuration);
    co_await engine::Wait(restoreDuration);
    // Cleared before the event, so a listener that asks IsResting gets false.
    restoreRoutine = {};
    OnRestored.Invoke();
}

void MiningPoint::OnEnable() {
    if (parentPart)
        subscriptions.Add(parentPart->OnOpened, [this] { OnOpenedPart(); });
}

void MiningPoint::OnDisable() {
    subscriptions.Clear();
}

void MiningPoint::OnOpenedPart() {
    // Raised even during a rest, so IsBusy may still be true.
    OnRestored.Invoke();
}
