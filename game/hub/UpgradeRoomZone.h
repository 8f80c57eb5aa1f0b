#pragma once

#include "game/hub/PaymentZone.h"

namespace engine {
class Joystick;
namespace inject {
class Container;
}
}  // namespace engine

class Room;
class TutorialController;

// The payment zone that raises a bought room's level, up to maxLevel.
class UpgradeRoomZone : public PaymentZone {
public:
    // Editor-set.
    int price = 550;
    int maxLevel = 4;
    Room* parentRoom = nullptr;
    // Injected; without one (a scene with no tutorial) the upgrade is always offered.
    TutorialController* tutorialController = nullptr;

    void Construct(engine::Joystick* joystick, PlayerController* player,
                   TutorialController* tutorial = nullptr);
    void InjectFrom(engine::inject::Container& c) override;

    bool isMaxLevel() const;
    // The upgrade is offered only once the tutorial is done.
    bool IsTutorialCompleted() const;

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
