/*
 * Subscribes to the zone after the base enable step; without a zone nothing is subscribed here.
 */
#include "game/tutorial/SpotTutorialTarget.h"

#include "game/hub/BarEventZone.h"

void SpotTutorialTarget::OnEnable() {
    TutorialTarget::OnEnable();
    if (eventZone)
        subscriptions.Add(eventZone->OnInteractedAction, [this] { CompleteFromEvent(); });
}

void SpotTutorialTarget::OnDisable() {
    TutorialTarget::OnDisable();
}
