#pragma once

#include "engine/tween/Ease.h"

namespace engine {

// The easing functions.
class Easing {
public:
    // The easing a tween gets unless it asks for another.
    static constexpr Ease kDefault = Ease::OutQuad;

    // f(t) for t in [0, 1]; t outside is clamped, so f(0) = 0 and f(1) = 1 exactly. Inline:
    // every running tween calls it every frame, and the steady ramps need no call at all.
    static float Evaluate(Ease ease, float t) {
        if (!(t > 0.f))
            return 0.f;  // also NaN
        if (t >= 1.f)
            return 1.f;
        if (ease == Ease::Linear || ease == Ease::Flash)
            return t;
        return Curve(ease, t);
    }
    static const char* Name(Ease ease);

private:
    // f(t) for t strictly inside (0, 1).
    static float Curve(Ease ease, float t);
};

}  // namespace engine
