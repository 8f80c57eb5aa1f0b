/*
 * Works out how many pixels a canvas unit takes, turning the reference size to the screen's
 * orientation first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

Vec2 Canvas::ReferenceFor(const Vec2& screenSize) const {
    const float shorter = std::min(referenceResolution.x, referenceResolution.y);
    const float longer = std::max(referenceResolution.x, referenceResolution.y);
    return IsLandscape(screenSize) ? Vec2(longer, shorter) : Vec2(shorter, longer);
}

float Canvas::ScaleFactor(const Vec2& screenSize) const {
    if (renderMode == RenderMode::WorldSpace)
        return 1.f;
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f)
        return 1.f;
    // Negated so that NaN sizes end here too.
    if (!(screenSize.x > 0.f) || !(screenSize.y > 0.f))
        return 1.f;
    const Vec2 reference = ReferenceFor(screenSize);
    // A 1920 x 1200 screen against 1920 x 1080 gives min(1, 1.11) = 1, leaving 1200 units of
    // height.
    return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

}  // namespace engine
