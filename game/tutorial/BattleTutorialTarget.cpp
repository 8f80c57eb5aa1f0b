/*
 * Follows the base target's hooks, then adds its own: completion on the zone's event, and a body
 * refresh on each target change.
 */
#include "game/tutorial/BattleTutorialTarget.h"

#include "game/hub/BarEventZone.h"

void BattleTutorialTarget::ChangedTarget() {
    TutorialTarget::ChangedTarget();
    ShowBody(bodyTarget, IsCompleted);
}

void BattleTutorialTarget::OnEnable() {
    TutorialTarget::OnEnable();
    if (eventZone)
        subscriptions.Add(eventZone->OnInteractedAction, [this] { CompleteFromEvent(); });
}

void BattleTutorialTarget::OnDisable() {
    TutorialTarget::OnDisable();
}
