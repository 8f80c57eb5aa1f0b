#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// Root of a piece of interface: drawn over the screen, or placed in the world (zone rings,
// health bars, floating numbers).
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;                      // higher draws on top
    Vec2 referenceResolution{1080.f, 1920.f};  // screen-space layout is authored at this size

    bool IsWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    // Scale of the canvas on a screen of the given size (matched on width and height equally).
    float ScaleFactor(const Vec2& screenSize) const;
};

}  // namespace engine
