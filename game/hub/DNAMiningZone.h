#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "game/frame/ResourceType.h"

namespace engine {
class CanvasGroup;
class Joystick;
class Text;
namespace inject {
class Container;
}
}  // namespace engine

class PlayerStorage;
class PlayerController;
class BarEventZoneCircle;
class BarEventTrigger;
class InventoryScreenAnimation;

// The ring on the current mining point of a room: while the hero stands in it, one unit of the
// mined resource flies to the hero every durationMining seconds, each worth XPPerUnit
// experience when it arrives.
class DNAMiningZone : public engine::Component {
public:
    // The zone is shown on a point.
    bool IsBusy = false;
    // Editor-set references.
    PlayerStorage* playerStorageSO = nullptr;
    ResourceType miningResource = ResourceType::DNA;
    // Units left on the current point.
    int capacity = 0;
    BarEventZoneCircle* barEventZoneCircle = nullptr;
    BarEventTrigger* barEventTrigger = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* capacityText = nullptr;

    // Raised when the current point is exhausted.
    engine::Event<> OnMined;

    // The hero is working here.
    bool canMining = false;
    // Seconds per unit.
    static constexpr float durationMining = 0.5f;
    // Seconds to the next unit.
    float currencyDuration = 0.f;

    static constexpr int XPPerUnit = 10;
    static constexpr float FadeDuration = 0.3f;
    static constexpr float TokenPause = 0.5f;

    void Construct(PlayerController* player, engine::Joystick* joystick,
                   InventoryScreenAnimation* screenAnimation);
    void InjectFrom(engine::inject::Container& c) override;

    // Moves the zone to `position` (world), with `capacity` units, and shows it.
    void Config(engine::Vec3 position, int capacity);
    // Shows or hides the zone (IsBusy follows).
    void Show(bool show);
    // Hides the zone.
    void Reserve();
    // The capacity label: "x{0}".
    void UpdateInfo();

    // The ring filled: the hero starts working.
    void OnEnter();
    // One mining step; called every frame while the hero is inside.
    void OnUpdate();
    // The hero left (or the point ran out): the hero stops working.
    void OnExit();

    PlayerController* playerController() const { return player; }

    void OnEnable() override;
    void OnDisable() override;

private:
    PlayerController* player = nullptr;
    engine::Joystick* joystickRef = nullptr;
    InventoryScreenAnimation* inventoryScreenAnimation = nullptr;
    engine::Tween fadeTween;
    engine::Subscriptions subscriptions;
};
