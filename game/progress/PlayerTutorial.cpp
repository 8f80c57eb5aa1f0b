/*
 * Linear lookup that appends an absent step, so even a status query through GetTutorialStatus can
 * grow the list.
 */
#include "game/progress/PlayerTutorial.h"

PlayerTutorialStep& PlayerTutorial::GetPlayerTutorialStep(int32_t index) {
    for (auto& step : playerTutorialSteps) {
        if (step->StepIndex == index)
            return *step;
    }
    playerTutorialSteps.push_back(std::make_unique<PlayerTutorialStep>(index));
    return *playerTutorialSteps.back();
}
