#pragma once

#include "game/frame/MutantType.h"
#include "game/tutorial/TutorialTarget.h"

// Completed by the mutant upgrade panel when it takes DNA for a mutant while this step is
// current. TargetMutant picks the card that shows the tutorial hand.
class UpgradeMutantTutorialTarget : public TutorialTarget {
public:
    engine::Transform* bodyTarget = nullptr;
    MutantType TargetMutant = MutantType::Wolverine;

    void ChangedTarget() override;
};
