#pragma once

#include <string>

#include "game/hub/IEventTrigger.h"
#include "game/hub/PaymentZone.h"

namespace engine {
class Joystick;
namespace inject {
class Container;
}
}  // namespace engine

class GameStorage;
class Hub;
class ResourcesStorage;
class Room;
class RoomPart;

// The payment zone that unlocks a room part. Its label is advertised by the hub's level rule
// within the group of its room ("parts_Laboratory", ...), and hidden once the part is bought.
class PartInteractionZone : public PaymentZone, public IEventTrigger {
public:
    static constexpr const char* groupPrefix = "parts";

    // Editor-set.
    ResourcesStorage* resourcesStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    int price = 550;
    // The hero level the part requires.
    int targetLevel = 1;
    RoomPart* parentPart = nullptr;
    Room* parentRoom = nullptr;
    // Injected.
    Hub* hub = nullptr;
    // "parts_" and the kind of the parent room; set by Construct.
    std::string groupKey = groupPrefix;

    void Construct(engine::Joystick* joystick, PlayerController* player, Hub* hub);
    void InjectFrom(engine::inject::Container& c) override;

    int TargetLevel() const override { return targetLevel; }
    bool lockLevel() const { return HeroLevel() < targetLevel; }

    void OnEnter() override;
    void UpdateInfo() override;
    int Price() override { return price; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    CollectedResource* CollectedEntry() override;
    void Complete() override;

private:
    // Reads the part's record when it has none yet.
    bool EnsureRecord();
    engine::Subscriptions subscriptions;
};
