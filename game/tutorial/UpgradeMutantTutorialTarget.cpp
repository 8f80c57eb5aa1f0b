/*
 * Shows the body once the step is completed or while it is current, using the shared rule.
 */
#include "game/tutorial/UpgradeMutantTutorialTarget.h"

void UpgradeMutantTutorialTarget::ChangedTarget() {
    TutorialTarget::ChangedTarget();
    ShowBody(bodyTarget, IsCompleted);
}
