#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

// The boot scene's one behaviour: starts the analytics service, then loads the game scene.
class BootSceneLoader : public engine::Component {
public:
    std::string gameSceneName = "Game";
    // The longest wait content may ask for before the game scene loads.
    static constexpr float MaxLoadDelay = 60.f;

    float loadDelay = 4.f;  // real seconds after launch

    void OnCreate() override;
    void Start() override;

private:
    engine::Routine LoadGame();
};
