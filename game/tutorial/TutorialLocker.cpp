/*
 * Switches a list of objects on or off according to whether the tutorial is completed, asking the
 * injected controller again on each of the two tutorial events while enabled.
 */
#include "game/tutorial/TutorialLocker.h"

#include "engine/core/GameObject.h"
#include "engine/inject/Container.h"
#include "game/tutorial/TutorialController.h"

void TutorialLocker::Construct(TutorialController* controller) {
    tutorialController = controller;
}

void TutorialLocker::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &TutorialLocker::Construct);
}

void TutorialLocker::TutorialChangeState() {
    // Without a controller the tutorial counts as unfinished, so the objects are switched off.
    const bool unlocked = tutorialController && tutorialController->IsTutorialCompleted();
    for (engine::GameObject* object : gameObjects) {
        if (object)
            object->SetActive(unlocked);
    }
}

void TutorialLocker::OnEnable() {
    // Enabling only subscribes; the objects keep their state until one of these events is raised.
    subscriptions.Add(TutorialController::TutorialTargetChangedAction,
                      [this] { TutorialChangeState(); });
    subscriptions.Add(TutorialController::TutorialTargetCompletedAction,
                      [this] { TutorialChangeState(); });
}

void TutorialLocker::OnDisable() {
    subscriptions.Clear();
}
