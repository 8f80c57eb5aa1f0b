/*
 * Subscribes to the mining zone after the base enable step; without a zone nothing is subscribed
 * here.
 */
#include "game/tutorial/MineDNATutorialTarget.h"

#include "game/hub/DNAMiningZone.h"

void MineDNATutorialTarget::OnEnable() {
    TutorialTarget::OnEnable();
    if (miningZone)
        subscriptions.Add(miningZone->OnMined, [this] { CompleteFromEvent(); });
}

void MineDNATutorialTarget::OnDisable() {
    TutorialTarget::OnDisable();
}
