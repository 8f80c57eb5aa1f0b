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
    int sortingOrder = 0;  // higher draws on top
    // Screen-space layout is authored at this size for a screen of its orientation; a screen
    // of the other orientation lays out at the same size turned (1920 x 1080 for a landscape
    // window when it is 1080 x 1920).
    Vec2 referenceResolution{1080.f, 1920.f};

    bool IsWorldSpace() const { return renderMode == RenderMode::WorldSpace; }
    // Whether a screen of this size is laid out in landscape (wider than high).
    static bool IsLandscape(const Vec2& screenSize) { return screenSize.x > screenSize.y; }
    // The reference rectangle for a screen of this size: the authored one, turned to the
    // screen's orientation.
    Vec2 ReferenceFor(const Vec2& screenSize) const;
    // Pixels per canvas unit on a screen of this size: the whole reference rectangle fits, and
    // the canvas grows beyond it along the screen's longer side (a wider or taller screen
    // shows more, never less).
    float ScaleFactor(const Vec2& screenSize) const;
};

}  // namespace engine
