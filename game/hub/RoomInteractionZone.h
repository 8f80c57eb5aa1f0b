#pragma once

#include <string_view>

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

// The payment zone that unlocks a room. Its label is advertised by the hub's level rule
// (group "rooms"); below its target level the label shows the level needed and the ring shows
// "Locked".
class RoomInteractionZone : public PaymentZone, public IEventTrigger {
public:
    static constexpr std::string_view groupKey = "rooms";

    // Editor-set.
    ResourcesStorage* resourcesStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    int price = 550;
    // The hero level the room requires.
    int targetLevel = 1;
    Room* parentRoom = nullptr;
    // Injected.
    Hub* hub = nullptr;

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
    engine::Subscriptions subscriptions;
};
