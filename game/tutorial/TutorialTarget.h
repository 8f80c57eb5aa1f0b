#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "game/frame/WorldType.h"

namespace engine {
class Transform;
namespace inject {
class Container;
}
}  // namespace engine

class PlayerStorage;
class TutorialController;

// One step of the tutorial. The kinds complete it on their own game event; the saved status
// of step number Priority mirrors the completion of its checkpoint step
// (CompleteTargetPriority; -1 never saves the step).
class TutorialTarget : public engine::Component {
public:
    // Editor-set.
    PlayerStorage* playerStorageSO = nullptr;
    // The world in which the arrow may point at the step itself.
    ::WorldType WorldType = ::WorldType::Hub;
    // Ordering key and the step's number in the save record.
    int Priority = 0;
    // The Priority of the checkpoint step; -1: never saved.
    int CompleteTargetPriority = 0;
    // Changed only through SetCompleted.
    bool IsCompleted = false;
    // When false the arrow never points at the step itself.
    bool CanCompleted = false;
    // Whether the marker above the target is shown.
    bool UseAdditionalArrow = false;
    // Only necessary steps count for the tutorial's completion.
    bool Necessary = true;
    // The marker's position relative to the arrow's target.
    engine::Vec3 AdditionalArrowOffset{0.f};

    // Raised by InventoryUpdated.
    engine::Event<> OnUpdateAction;

    // The step's caption (empty: nothing is shown).
    virtual std::string TaskCaption() const { return {}; }

    void Construct(TutorialController* controller);
    void InjectFrom(engine::inject::Container& c) override;

    // Takes the saved status of step number Priority.
    virtual void Prepare();
    // Completes or clears the step, saves it by the checkpoint rule and cascades a completion
    // to the steps that name this one as checkpoint.
    void SetCompleted(bool completed);
    void SetUseAdditionalArrow(bool use) { UseAdditionalArrow = use; }
    // Raises OnUpdateAction.
    virtual void InventoryUpdated();
    // The marker rule of the kind, run on every TutorialTargetChangedAction.
    virtual void ChangedTarget() {}
    // A transform to point at instead of the step itself; none for every kind.
    virtual engine::Transform* GetAdditionalTarget() const { return nullptr; }

    TutorialController* Controller() const { return controller; }

    void OnEnable() override;
    void OnDisable() override;
    void OnCreate() override {}

protected:
    // Shows `bodyTarget` by the rule shared by the kinds with a marker: shown when `completed`
    // says so, otherwise exactly while this step is the current step.
    void ShowBody(engine::Transform* bodyTarget, bool shownAsCompleted);
    // The completion handler of the event-driven kinds.
    void CompleteFromEvent() { SetCompleted(true); }

    TutorialController* controller = nullptr;
    // What the kinds subscribe while enabled (cleared in OnDisable).
    engine::Subscriptions subscriptions;

private:
    void UnsubscribeInventory();
    engine::Subscription inventorySubscription;
};
