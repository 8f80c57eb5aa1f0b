#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class OffScreenIndicator;

// Marks an object on the off-screen indicator: a box while on screen, an edge arrow while off
// screen, and the distance.
class Target : public engine::Component {
public:
    engine::Color targetColor{1.f, 0.f, 0.f, 1.f};
    bool needBoxIndicator = true;
    bool needArrowIndicator = true;
    bool needDistanceText = true;

    engine::Color TargetColor() const { return targetColor; }
    bool NeedBoxIndicator() const { return needBoxIndicator; }
    bool NeedArrowIndicator() const { return needArrowIndicator; }
    bool NeedDistanceText() const { return needDistanceText; }

    // The indicator starts (or stops) drawing this target's marker.
    void AddTarget();
    void RemoveTarget();
    // Straight-line distance from `from` to the target.
    float GetDistance(engine::Vec3 from) const;
    bool IsActiveTarget() const { return active; }

    void OnDisable() override;

private:
    OffScreenIndicator* Indicator();
    OffScreenIndicator* screenIndicator = nullptr;
    bool indicatorLookedUp = false;
    bool active = false;
};
