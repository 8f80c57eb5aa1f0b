#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"
#include "game/frame/RoomType.h"

namespace engine {
class Transform;
}

class PlayerStorage;
class RoomPartData;

// A group of furniture in a room, bought on its own. Its pieces drop in one after another when
// it opens.
class RoomPart : public engine::Component {
public:
    // Editor-set references.
    PlayerStorage* playerStorageSO = nullptr;
    int32_t Index = 0;
    std::vector<engine::Transform*> bodyParts;

    // Each piece's local position as placed, taken when the part is created.
    std::unordered_map<engine::Transform*, engine::Vec3> savePartPositions;

    // Raised when the part has read its record.
    engine::Event<> OnLoaded;
    // Raised each time a piece has finished dropping.
    engine::Event<> OnOpened;

    // The part's record; none until Load.
    RoomPartData* PartData = nullptr;
    // Set by a purchase before Open: the pieces of the next opening are heard landing.
    bool announceOpening = false;

    static constexpr float PieceDropHeight = 10.f;
    static constexpr float PieceDropDuration = 0.5f;
    static constexpr float PieceShakeDuration = 0.3f;
    static constexpr float PieceInterval = 0.2f;  // seconds between pieces (real time)

    // Takes the record of this part in room `room` (created locked when absent), opens, and
    // raises OnLoaded.
    void Load(RoomType room);
    // Shows the part in the state its record holds; the pieces drop over the following frames.
    void Open();

    // The record exists and says Unlocked.
    bool IsUnlocked() const;
    // The record exists and says Locked.
    bool IsLocked() const;
    // An opening sequence is still dropping pieces.
    bool IsOpening() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine OpenRoutine(engine::CancellationToken token, bool open, bool heard);
    void DropPiece(engine::Transform* piece, bool open, bool heard);

    // Cancels the running opening (a new Open, or the part going away).
    std::shared_ptr<engine::CancellationTokenSource> opening;
    bool openingRunning = false;
};
