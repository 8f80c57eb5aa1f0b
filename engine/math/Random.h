#pragma once

#include <cstdint>
#include <random>

#include "engine/math/Vec.h"

namespace engine {

// The process-wide pseudo-random source. Every random draw of the game goes through it, so a
// run is reproducible for a seed. Statics::ResetAll() reseeds it with kDefaultSeed.
//
// The draws are computed here from the raw 32-bit output of std::mt19937 (whose sequence is
// fixed by the standard), not with the std distributions (whose results differ between library
// versions).
class Random {
public:
    static constexpr uint32_t kDefaultSeed = 5489u;

    // An independent stream with the same draws as the shared source.
    class Generator {
    public:
        explicit Generator(uint32_t seed = kDefaultSeed) : bits(seed) {}
        void Seed(uint32_t seed) { bits.seed(seed); }

        uint32_t NextUInt() { return static_cast<uint32_t>(bits()); }
        // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
        int Range(int minInclusive, int maxExclusive);
        // Uniform float in [min, max], both ends included (the order of the bounds may be either).
        float Range(float min, float max);
        // Uniform float in [0, 1], both ends included.
        float Value();
        // Uniform point inside (or on) the unit circle.
        Vec2 InsideUnitCircle();
        // Uniform point inside (or on) the unit sphere.
        Vec3 InsideUnitSphere();
        // Uniform point on the unit sphere (length 1).
        Vec3 OnUnitSphere();

    private:
        std::mt19937 bits;
    };

    static void Seed(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float min, float max);
    static float Value();
    static Vec2 InsideUnitCircle();
    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();

    // A new generator seeded from the shared source (advances the source by one draw).
    static Generator MakeGenerator();

    // The shared source itself.
    static Generator& Source();
};

}  // namespace engine
