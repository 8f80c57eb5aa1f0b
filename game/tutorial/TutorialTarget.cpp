/*
 * Holds the behaviour shared by all tutorial steps: loading, completing, saving and showing a
 * marker. Prepare reads the saved status and passes it to SetCompleted, the one path through which
 * completion changes. That call writes the save record, spreads a completion to dependent steps
 * through the controller and then raises the static event that others listen to. While enabled, a
 * step also relays inventory updates and reacts when the current step is selected again.
 */
#include "game/tutorial/TutorialTarget.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "game/progress/PlayerStorage.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/InventoryList.h"

namespace {
// Depth of the running completion cascade. Checkpoints are checked for cycles when the content
// loads; this only keeps steps wired up in code from recursing without end.
engine::StaticValue<int> cascadeDepth{0};
constexpr int kMaxCascadeDepth = 256;
}  // namespace

void TutorialTarget::Construct(TutorialController* tutorialController) {
    controller = tutorialController;
}

void TutorialTarget::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &TutorialTarget::Construct);
}

void TutorialTarget::Prepare() {
    // Without storage or player data the step starts as not completed.
    bool status = false;
    if (playerStorageSO && playerStorageSO->ConcretePlayerData())
        status = playerStorageSO->ConcretePlayerData()->PlayerTutorial.GetTutorialStatus(Priority);
    // Going through SetCompleted means that a loaded completion cascades and notifies just like
    // one earned in play.
    SetCompleted(status);
}

void TutorialTarget::SetCompleted(bool completed) {
    IsCompleted = completed;

    TutorialTarget* checkpoint =
        controller ? controller->GetTutorialTarget(CompleteTargetPriority) : nullptr;
    // What is saved is the checkpoint's status, not this step's own. Take step 3 with checkpoint
    // 5: completing 3 alone saves false for it, and completing 5 later cascades into 3, which then
    // saves true. IsCompleted is set beforehand so that a step that is its own checkpoint saves
    // its new value.
    if (CompleteTargetPriority != -1 && checkpoint && playerStorageSO &&
        playerStorageSO->ConcretePlayerData()) {
        playerStorageSO->ConcretePlayerData()->PlayerTutorial.SetCompletedStatus(
            Priority, checkpoint->IsCompleted);
    }

    if (completed) {
        if (controller) {
            if (cascadeDepth.Get() >= kMaxCascadeDepth) {
                engine::Log::Error("Tutorial step " + std::to_string(Priority) +
                                   ": the checkpoints form a cycle; the cascade stops here");
            } else {
                ++cascadeDepth.Get();
                for (TutorialTarget* parent : controller->GetParentTutorialTargets(Priority)) {
                    // A step may be its own checkpoint; without this test it would call itself
                    // again.
                    if (parent->Priority != Priority)
                        parent->SetCompleted(true);
                }
                --cascadeDepth.Get();
            }
        }
        UnsubscribeInventory();
    }

    // Raised after the cascade, so listeners see the dependent steps already completed; each of
    // those has raised the event itself before this one does.
    TutorialController::TutorialTargetCompletedAction.Invoke();
}

void TutorialTarget::InventoryUpdated() {
    OnUpdateAction.Invoke();
}

void TutorialTarget::UnsubscribeInventory() {
    inventorySubscription.Unsubscribe();
    inventorySubscription = {};
}

void TutorialTarget::ShowBody(engine::Transform* bodyTarget, bool shownAsCompleted) {
    if (!bodyTarget)
        return;
    bool show = shownAsCompleted;
    // Asking for the current step also sorts the controller's list.
    if (!show)
        show = controller && controller->GetTutorialTarget() == this;
    bodyTarget->gameObject().SetActive(show);
}

void TutorialTarget::OnEnable() {
    // Dropping an earlier subscription first keeps one inventory handler per step.
    UnsubscribeInventory();
    inventorySubscription =
        InventoryList::UpdatePlayerInventoryAction.Subscribe([this] { InventoryUpdated(); });
    subscriptions.Add(TutorialController::TutorialTargetChangedAction, [this] { ChangedTarget(); });
}

void TutorialTarget::OnDisable() {
    UnsubscribeInventory();
    subscriptions.Clear();
}
