#pragma once

#include "engine/tween/Ease.h"

namespace engine {

// The easing functions.
class Easing {
public:
    // The easing a tween gets unless it asks for another.
    static constexpr Ease kDefault = Ease::OutQuad;

    // f(t) for t in [0, 1]; t outside is clamped, so f(0) = 0 and f(1) = 1 exactly.
    static float Evaluate(Ease ease, float t);
    static const char* Name(Ease ease);
};

}  // namespace engine
