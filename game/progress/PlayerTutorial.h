#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One tutorial step: its number and whether it is done.
class PlayerTutorialStep {
public:
    PlayerTutorialStep() = default;
    explicit PlayerTutorialStep(int32_t index) : StepIndex(index) {}

    int32_t StepIndex = 0;
    bool Completed = false;
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};

// The tutorial steps that have been looked up, in that order.
class PlayerTutorial {
public:
    std::vector<std::unique_ptr<PlayerTutorialStep>> playerTutorialSteps;

    // Lookup-or-create: a new step is appended not completed.
    PlayerTutorialStep& GetPlayerTutorialStep(int32_t index);
    bool GetTutorialStatus(int32_t index) { return GetPlayerTutorialStep(index).Completed; }
    void SetCompletedStatus(int32_t index, bool completed) {
        GetPlayerTutorialStep(index).Completed = completed;
    }
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
