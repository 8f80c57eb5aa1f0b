/*
 * Bounds the fill fraction, testing for NaN first because clamp would return it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Image::ClampedFill() const {
    return std::isnan(fillAmount) ? 0.f : std::clamp(fillAmount, 0.f, 1.f);
}

}  // namespace engine
