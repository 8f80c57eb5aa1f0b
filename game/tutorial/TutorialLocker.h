#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
namespace inject {
class Container;
}
}  // namespace engine

class TutorialController;

// Keeps its objects hidden until the tutorial is completed.
class TutorialLocker : public engine::Component {
public:
    // Editor-set.
    std::vector<engine::GameObject*> gameObjects;

    void Construct(TutorialController* controller);
    void InjectFrom(engine::inject::Container& c) override;

    // Every object active exactly when the tutorial is completed.
    void TutorialChangeState();

    void OnEnable() override;
    void OnDisable() override;

private:
    TutorialController* tutorialController = nullptr;
    engine::Subscriptions subscriptions;
};
