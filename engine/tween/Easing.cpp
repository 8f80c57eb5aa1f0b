/*
 * Computes the easing curves behind Easing::Evaluate and the names of the Ease values. Evaluate
 * handles the ends, NaN and the straight ramps itself, so Curve hands Raw only t strictly inside
 * (0, 1). Out forms mirror In forms as 1 - f(1 - t). InOut forms join a half-size In and its
 * mirror at 0.5, with InOutBack using a stronger overshoot.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // overshoot of the Back family
// Halving a Back curve for InOut also halves its dip, from about 0.1 to 0.05. This factor deepens
// the full-size dip to about 0.2, so InOutBack still reaches about -0.1 and 1.1.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    // Four parabolic hops of decreasing height, landing on 1.
    constexpr float n = 7.5625f;
    // n must stay d squared: each parabola then meets its neighbour at 1, as in 7.5625 * (1 /
    // 2.75)^2 = 1 at the end of the first.
    constexpr float d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
        // Centred on 1.5/d and reaching 0.5/d to each side, so the edges give 0.25 + 0.75 = 1. The
        // next two hops work alike: 0.0625 + 0.9375 and 0.015625 + 0.984375.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// 2^(10t) scaled so that it runs exactly from 0 to 1.
float InExpo(float t) {
    return (std::exp2(10.f * t) - 1.f) / 1023.f;
}

float InElastic(float t) {
    constexpr float period = 0.3f;
    // A quarter period puts the sine at -1 when the input is 1, so the negated product ends on 1.
    // For input 0 the formula gives about -0.0005; the exact 0 comes from Evaluate.
    constexpr float shift = period / 4.f;
    t -= 1.f;
    return -std::exp2(10.f * t) * std::sin((t - shift) * (2.f * kPi) / period);
}

// A "flash" is a steady ramp: fades and moves run at constant rate, without the soft start or
// stop of the curved easings. The In/Out forms bend it gently at one end.
float FlashIn(float t) {
    // The slope grows from 0.5 to 1.5; t = 0.5 gives 0.375.
    return t * (0.5f + 0.5f * t);
}

float Raw(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.f);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(kPi * t));
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            // The factor 4 ends this half on 4 * 0.5^3 = 0.5, where the other begins; the quart
            // and quint forms need 8 and 16 for that.
            if (t < 0.5f)
                return 4.f * t * t * t;
            float u = 1.f - t;
            return 1.f - 4.f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1.f - t;
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f)
                return 8.f * t * t * t * t;
            float u = 1.f - t;
            return 1.f - 8.f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1.f - t;
            return 1.f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f)
                return 16.f * t * t * t * t * t;
            float u = 1.f - t;
            return 1.f - 16.f * u * u * u * u * u;
        }
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return 1.f - InExpo(1.f - t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * InExpo(2.f * t) : 1.f - 0.5f * InExpo(2.f - 2.f * t);
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: {
            float u = 1.f - t;
            return std::sqrt(1.f - u * u);
        }
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                            : 0.5f * (1.f + std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)));
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return 1.f - InElastic(1.f - t);
        case Ease::InOutElastic:
            return t < 0.5f ? 0.5f * InElastic(2.f * t) : 1.f - 0.5f * InElastic(2.f - 2.f * t);
        case Ease::InBack:
            // Negative below t = kBack / (kBack + 1), about 0.63, with its low near t = 0.42, so
            // the value first moves backwards.
            return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + u * u * ((kBack + 1.f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2.f * t;
                return 0.5f * u * u * ((kBackInOut + 1.f) * u - kBackInOut);
            }
            float u = 2.f * t - 2.f;
            return 0.5f * (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f);
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t))
                            : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
        case Ease::Flash:
            return t;
        case Ease::InFlash:
            return FlashIn(t);
        case Ease::OutFlash:
            return 1.f - FlashIn(1.f - t);
        case Ease::InOutFlash:
            return t < 0.5f ? 0.5f * FlashIn(2.f * t) : 1.f - 0.5f * FlashIn(2.f - 2.f * t);
        // Count and values outside the enum end up as a linear ramp. Without a default case,
        // compilers that check enum switches can report an easing that lacks a formula.
        case Ease::Count:
            break;
    }
    return t;
}

}  // namespace

float Easing::Curve(Ease ease, float t) {
    return Raw(ease, t);
}

const char* Easing::Name(Ease ease) {
    static constexpr const char* kNames[] = {
        "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
        "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
        "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
        "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
        "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
        "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash"};
    // Compares only the number of names; their order must be kept equal to Ease by hand.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Ease::Count));
    auto i = static_cast<size_t>(ease);
    return i < static_cast<size_t>(Ease::Count) ? kNames[i] : "?";
}

}  // namespace engine
