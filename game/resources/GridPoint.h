#pragma once

#include "engine/math/Vec.h"

namespace engine {
class Transform;
}

// One slot of a grid: a spot in the world and whether it is taken.
class GridPoint {
public:
    GridPoint() = default;
    // Moves the transform to position; range is not used.
    GridPoint(engine::Vec3 position, float range, engine::Transform* transform);

    bool IsBusy = false;
    engine::Transform* PointTransform = nullptr;

    void SetBusy(bool busy) { IsBusy = busy; }
};
