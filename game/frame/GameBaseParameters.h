#pragma once

#include <cstdint>

// Base parameters of the game; kept with the configuration, read by nothing yet.
class GameBaseParameters {
public:
    float timeToInteractUI = 0.3f;          // seconds
    int32_t reRateUsDelta = 259200;         // seconds (3 days)
    int32_t secondReRateUsDelta = 86400;    // seconds (1 day)
    int32_t playerLevelToInterstitial = 3;  // hero level
};
