#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A picture, optionally drawn only in part (a fill bar or a radial ring).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // Name of the sprite; empty for none (a plain rectangle in `color`). The window draws a
    // name it has no look for as a neutral placeholder, so a missing sprite never breaks
    // anything; the tests fail for a name content uses without a look.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float fillAmount = 1.f;  // 0 to 1 of a Filled image is drawn; values outside read as clamped

    bool HasSprite() const { return !sprite.empty(); }
    // fillAmount clamped to [0, 1] (0 for NaN).
    float ClampedFill() const;
};

}  // namespace engine
