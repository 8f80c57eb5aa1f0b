#pragma once

#include <vector>

#include "engine/core/Component.h"

class CustomGrid;
class Mutant;
class MutantStorage;
class PlayerStorage;

// Where the recruited mutants are placed as allies for a level.
class UnionsZone : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    MutantStorage* mutantStorageSO = nullptr;
    CustomGrid* customGrid = nullptr;
    // The allies of the current level.
    std::vector<Mutant*> mutants;

    // Destroys the previous allies and spawns one per recruited mutant record.
    void LoadUnions();
    // Every ally attacks.
    void PlayBattle();
};
