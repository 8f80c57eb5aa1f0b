/*
 * Turns raw 32-bit draws into integers, floats and points, with the static functions forwarding to
 * one shared generator. Rejected draws are consumed too, so changing how many draws a function
 * takes shifts every later result for the same seed.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/core/Statics.h"

namespace engine {

int Random::Generator::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so the stream does not advance.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) -
                                                static_cast<int64_t>(minInclusive));
    // Rejection sampling: only accept draws below the largest multiple of span, so that every
    // value of the range is equally likely.
    const uint64_t range = uint64_t{1} << 32;
    // For a span of 10 the limit is 4294967290, so the six highest draws are repeated. A draw of
    // 23 in Range(5, 15) then gives 5 + 3 = 8.
    const uint64_t limit = range - range % span;
    uint64_t draw = NextUInt();
    while (draw >= limit)
        draw = NextUInt();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Generator::Value() {
    // The divisor is the largest draw, which therefore gives exactly 1.
    return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

float Random::Generator::Range(float min, float max) {
    float v = Value();
    return min + (max - min) * v;
}

Vec2 Random::Generator::InsideUnitCircle() {
    // Retries until a point of the square falls in the circle, which takes about 1.3 tries on
    // average.
    for (;;) {
        Vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

Vec3 Random::Generator::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

Vec3 Random::Generator::OnUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        float len2 = glm::dot(p, p);
        // Points near the centre have no reliable direction; those outside would bias it.
        if (len2 > 1e-6f && len2 <= 1.f)
            return p / std::sqrt(len2);
    }
}

Random::Generator& Random::Source() {
    static Generator source(kDefaultSeed);
    // Registered once, on first use. Reseeding happens in place, so references to the source stay
    // valid.
    static const int registered = Statics::Register([] { source.Seed(kDefaultSeed); });
    (void)registered;
    return source;
}

void Random::Seed(uint32_t seed) {
    Source().Seed(seed);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return Source().Range(minInclusive, maxExclusive);
}
float Random::Range(float min, float max) {
    return Source().Range(min, max);
}
float Random::Value() {
    return Source().Value();
}
Vec2 Random::InsideUnitCircle() {
    return Source().InsideUnitCircle();
}
Vec3 Random::InsideUnitSphere() {
    return Source().InsideUnitSphere();
}
Vec3 Random::OnUnitSphere() {
    return Source().OnUnitSphere();
}
Random::Generator Random::MakeGenerator() {
    return Generator(Source().NextUInt());
}

}  // namespace engine
