/*
 * Stores the points, width and colour of a line; the point list can be resized and edited by index
 * or replaced whole.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// A polyline in world space (the tutorial's path line).
class LineRenderer : public Component {
public:
    float width = 0.3f;
    Color color{1.f, 1.f, 1.f, 1.f};

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Points that still fit keep their values; a negative count empties the line.
    void SetPositionCount(int count) {
        positions.resize(count > 0 ? static_cast<size_t>(count) : 0);
    }
    // An index outside the current count, negative included, throws std::out_of_range, so set the
    // count first.
    void SetPosition(int index, const Vec3& p) { positions.at(static_cast<size_t>(index)) = p; }
    Vec3 GetPosition(int index) const { return positions.at(static_cast<size_t>(index)); }
    void SetPositions(const std::vector<Vec3>& points) { positions = points; }
    const std::vector<Vec3>& Positions() const { return positions; }

private:
    std::vector<Vec3> positions;
};

}  // namespace engine
