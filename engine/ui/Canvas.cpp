#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

float Canvas::ScaleFactor(const Vec2& screenSize) const {
    if (renderMode == RenderMode::WorldSpace)
        return 1.f;
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f)
        return 1.f;
    if (screenSize.x <= 0.f || screenSize.y <= 0.f)
        return 1.f;
    // Geometric mean of the two ratios: halfway between matching width and matching height.
    return std::sqrt((screenSize.x / referenceResolution.x) *
                     (screenSize.y / referenceResolution.y));
}

}  // namespace engine
