#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
namespace inject {
class Container;
}
}  // namespace engine

class TutorialTarget;

// The hub's tutorial: the steps ordered by priority, the current step (the first one not yet
// completed) and whether the tutorial counts as done (every necessary step completed).
class TutorialController : public engine::Component {
public:
    // The steps; set in the scene. Re-sorted by Priority whenever the current step is asked for.
    std::vector<TutorialTarget*> tutorialTargets;

    // Raised at the end of every SetCompleted of any step (completing or clearing it).
    inline static engine::StaticEvent<> TutorialTargetCompletedAction;
    // Raised by the guiding arrow each time it has re-selected the current step.
    inline static engine::StaticEvent<> TutorialTargetChangedAction;

    // True when no necessary step is incomplete (also for an empty list).
    bool IsTutorialCompleted() const;

    // The current step: the first incomplete step by priority (stable order), or none.
    TutorialTarget* GetTutorialTarget();
    // The first step in the list's current order whose Priority equals `index`, or none.
    TutorialTarget* GetTutorialTarget(int index) const;
    // Every step, in list order, whose CompleteTargetPriority equals `targetIndex`.
    std::vector<TutorialTarget*> GetParentTutorialTargets(int targetIndex) const;
    // Appends the step unless the list holds it, then sorts the list by Priority.
    void AddTarget(TutorialTarget* target);
    // Gives every step its saved status (Prepare), in list order.
    void Load();

    // Where the current step's target stands (its transform's position); false, leaving `out`
    // as it is, when there is no current step. For bots and tools that follow the tutorial.
    bool CurrentTargetPosition(engine::Vec3& out);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SortTargets();
    engine::Subscriptions subscriptions;
};
