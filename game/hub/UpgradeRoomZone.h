#pragma once

#include "game/hub/PaymentZone.h"

namespace engine {
class Joystick;
namespace inject {
class Container;
}
}  // namespace engine

class Room;

// The payment zone that raises a bought room's level, up to maxLevel.
class UpgradeRoomZone : public PaymentZone {
public:
    // Editor-set.
    int price = 550;
    int maxLevel = 4;
    Room* parentRoom = nullptr;

    void Construct(engine::Joystick* joystick, PlayerController* player);
    void InjectFrom(engine::inject::Container& c) override;

    bool isMaxLevel() const;
    // The upgrade is offered only once the tutorial is done; the tutorial does not exist
    // yet, so this reads true.
    bool IsTutorialCompleted() const { return true; }

    void OnEnter() override;
    void UpdateInfo() override;
    int Price() override { return price; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    CollectedResource* CollectedEntry() override;
    void Complete() override;

private:
    bool RoomUnlocked() const;
    engine::Subscriptions subscriptions;
};
