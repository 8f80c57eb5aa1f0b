#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine
class InventoryItemView;

// A pooled flying icon: flies for 1 s between two points of the interface (canvas units),
// wobbling its picture, then returns to the pool. In use while its object is active.
class AnimationImage : public engine::Component {
public:
    static constexpr float FlightSeconds = 1.f;

    engine::RectTransform* rectTransform = nullptr;  // moved along the flight
    engine::Image* image = nullptr;                  // the picture, shaken on the way

    // From a point of the 3D world (through the main camera) to the counter's RectTarget.
    void Release(const std::string& icon, engine::Vec3 worldPosition, InventoryItemView* view);
    // Between two points of the interface.
    void Release(const std::string& icon, engine::Vec2 from, engine::Vec2 to);
    // Stops the flight and puts the icon back in the pool.
    void Reserve();
    bool IsBusy() const;

protected:
    void OnCreate() override;

private:
    engine::RectTransform* Picture() const;

    engine::Vec2 pictureRest{0.f};  // where the picture sits when it does not shake
};
