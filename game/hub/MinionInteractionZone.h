#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Curve.h"
#include "game/hub/PaymentZone.h"

namespace engine {
class Joystick;
namespace inject {
class Container;
}
}  // namespace engine
class CollectedResource;
class PlayerController;
class Room;
class RoomMinions;

// The hire zone of a mining room ("HELPER"): standing in it pays for the next minion in growing
// instalments, collected in the room's minion record; the price follows priceCurve over the
// number of minions already hired. Hiring stops at two minions.
class MinionInteractionZone : public PaymentZone {
public:
    static constexpr const char* Title = "HELPER";

    // Editor-set (with the shared payment fields).
    // Sprite name of the label's icon.
    std::string icon;
    // Price by number of minions already hired (content refuses values below 0 at 0 and 1).
    engine::Curve priceCurve;
    RoomMinions* roomMinions = nullptr;
    Room* parentRoom = nullptr;

    void Construct(engine::Joystick* joystick, PlayerController* player);
    void InjectFrom(engine::inject::Container& container) override;

    // The curve at the current minion count, truncated towards zero.
    int getPrice() const;
    int Price() override { return getPrice(); }

    // The ring is full: starts paying while another minion can be hired.
    void OnEnter() override;
    // Shown while hiring is allowed and the room is unlocked.
    void UpdateInfo() override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    CollectedResource* CollectedEntry() override;
    // One more minion (the room spawns it at once); the collected amounts are cleared.
    void Complete() override;

private:
    engine::Subscriptions subscriptions;
};
