#pragma once

#include "game/hub/Room.h"

class DNAMining;

// The Science room: mines DNA once it is unlocked.
class Science : public Room {
public:
    // Editor-set reference.
    DNAMining* mining = nullptr;

    void Load() override;
    void OnBuild() override;
    // Activates the mining exactly when the room is unlocked and, if active, puts its zone on a
    // point.
    void CheckMining();
};
