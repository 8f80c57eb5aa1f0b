#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "game/frame/RoomType.h"

namespace engine {
class Transform;
}

class PlayerStorage;
class RoomData;
class RoomPart;

// One room of the hub: reads its record, shows the grey placeholder while locked, drops its
// body in and opens the door when unlocked, and unlocks its default parts when built.
class Room : public engine::Component {
public:
    // Editor-set references.
    PlayerStorage* playerStorageSO = nullptr;
    RoomType Type = RoomType::Laboratory;
    engine::Transform* bodyContainer = nullptr;
    engine::Transform* grayZoneContainer = nullptr;
    engine::Transform* doorTransform = nullptr;
    std::vector<RoomPart*> defaultUnlockedParts;
    std::vector<RoomPart*> roomParts;

    // Door positions (local), taken when the room is created.
    engine::Vec3 saveDoorOpen{0.f};
    engine::Vec3 saveDoorClose{0.f};

    // Raised when the room has read its record.
    engine::Event<> OnLoaded;
    // Raised when the room has been built (its body dropped into place).
    engine::Event<> OnBuilded;

    // The room's record; none until Load.
    ::RoomData* RoomData = nullptr;
    // Set by a purchase before OpenRoom: the next drop and door opening are heard (one that
    // only shows a saved room is not).
    bool announceOpening = false;

    // Height the body drops from, drop time, door travel when it opens.
    static constexpr float DropHeight = 30.f;
    static constexpr float DropLandHeight = 0.01f;
    static constexpr float DropDuration = 0.4f;
    static constexpr float DoorDrop = 3.f;
    static constexpr float DoorDuration = 0.5f;
    static constexpr float BuildShakeDuration = 0.3f;

    // Reads the record and shows the room; may run more than once (each run of an unlocked
    // room repeats the drop).
    virtual void Load();
    // Finishes a built room: default parts unlocked, placeholder hidden, door opened.
    virtual void OnBuild();
    // Shows the room built (with the drop) or locked.
    virtual void OpenRoom(bool open);

    // True once the record has been read and says Unlocked.
    bool IsUnlocked() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscriptions subscriptions;
};
