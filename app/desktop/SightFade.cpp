/*
 * Steps an opacity linearly towards its goal, treating negative time as none.
 */
#include "app/desktop/SightFade.h"

#include <algorithm>

float SightFade::Step(float alpha, bool hides, float seconds) {
    const float change = kRate * std::max(seconds, 0.f);
    return hides ? std::max(kFaded, alpha - change) : std::min(1.f, alpha + change);
}
