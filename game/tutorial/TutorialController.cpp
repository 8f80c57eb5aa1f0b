#include "game/tutorial/TutorialController.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/frame/GameManager.h"
#include "game/tutorial/TutorialTarget.h"

bool TutorialController::IsTutorialCompleted() const {
    for (const TutorialTarget* target : tutorialTargets) {
        if (target && target->Necessary && !target->IsCompleted)
            return false;
    }
    return true;
}

void TutorialController::SortTargets() {
    // A step that went away leaves no hole in the list.
    std::erase(tutorialTargets, nullptr);
    // Stable: steps of equal priority keep their relative order. Sorting in place keeps the
    // list's storage (this runs every time the current step is asked for).
    std::stable_sort(
        tutorialTargets.begin(), tutorialTargets.end(),
        [](const TutorialTarget* a, const TutorialTarget* b) { return a->Priority < b->Priority; });
}

TutorialTarget* TutorialController::GetTutorialTarget() {
    SortTargets();
    for (TutorialTarget* target : tutorialTargets) {
        if (!target->IsCompleted)
            return target;
    }
    return nullptr;
}

TutorialTarget* TutorialController::GetTutorialTarget(int index) const {
    for (TutorialTarget* target : tutorialTargets) {
        if (target && target->Priority == index)
            return target;
    }
    return nullptr;
}

std::vector<TutorialTarget*> TutorialController::GetParentTutorialTargets(int targetIndex) const {
    std::vector<TutorialTarget*> result;
    for (TutorialTarget* target : tutorialTargets) {
        if (target && target->CompleteTargetPriority == targetIndex)
            result.push_back(target);
    }
    return result;
}

void TutorialController::AddTarget(TutorialTarget* target) {
    if (!target)
        return;
    if (std::find(tutorialTargets.begin(), tutorialTargets.end(), target) == tutorialTargets.end())
        tutorialTargets.push_back(target);
    SortTargets();
}

void TutorialController::Load() {
    // Prepare may cascade completions, but never changes the list itself; iterate a copy
    // anyway so that a step added meanwhile cannot invalidate the loop.
    std::vector<TutorialTarget*> steps = tutorialTargets;
    for (TutorialTarget* target : steps) {
        if (target)
            target->Prepare();
    }
}

bool TutorialController::CurrentTargetPosition(engine::Vec3& out) {
    TutorialTarget* current = GetTutorialTarget();
    if (!current)
        return false;
    out = current->transform().position();
    return true;
}

void TutorialController::OnEnable() {
    subscriptions.Add(GameManager::LevelStartAction, [this] { Load(); });
}

void TutorialController::OnDisable() {
    subscriptions.Clear();
}
