#pragma once

#include "game/frame/GameBaseParameters.h"
#include "game/frame/GameParameters.h"

// The game-wide configuration: base parameters and game parameters with the balance. Loaded
// from content (GameStorageLoader); components hold a pointer to the one instance.
class GameStorage {
public:
    ::GameBaseParameters gameBaseParameters;
    ::GameParameters gameParameters;

    ::GameBaseParameters& GameBaseParameters() { return gameBaseParameters; }
    const ::GameBaseParameters& GameBaseParameters() const { return gameBaseParameters; }
    ::GameParameters& GameParameters() { return gameParameters; }
    const ::GameParameters& GameParameters() const { return gameParameters; }
};
