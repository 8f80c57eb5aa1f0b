#include "engine/math/Curve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using engine::Curve;
using engine::CurveKey;

TEST(CurveTest, LinearCurveIsStraightBetweenKeysAndHeldOutside) {
    Curve curve = Curve::Linear({{2.f, 100.f}, {10.f, 1000.f}, {12.f, 1000.f}});
    struct Case {
        float time;
        float value;
    };
    const Case cases[] = {
        {-5.f, 100.f},  {2.f, 100.f},   {3.f, 212.5f},  {6.f, 550.f},    {9.f, 887.5f},
        {10.f, 1000.f}, {11.f, 1000.f}, {12.f, 1000.f}, {400.f, 1000.f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "time " << c.time;
    }
}

TEST(CurveTest, IntegralValuesOnStraightSegmentsAreExact) {
    // Truncated prices and XP requirements must not come out one below the integer.
    Curve price = Curve::Linear({{1.f, 40.f}, {14.f, 1600.f}});  // 120 per level
    for (int level = 1; level <= 14; ++level) {
        EXPECT_EQ(std::trunc(price.Evaluate(float(level))), 40.f + 120.f * (level - 1))
            << "level " << level;
    }
    Curve xp = Curve::Linear({{2.f, 100.f}, {30.f, 5000.f}});
    for (int t = 2; t <= 30; ++t)
        EXPECT_EQ(xp.Evaluate(float(t)), 100.f + (t - 2) * 175.f);
}

TEST(CurveTest, HermiteUsesTangents) {
    // Flat tangents: smooth step, half way at the middle, a quarter ease at s = 0.25.
    Curve flat({CurveKey{0.f, 0.f, 0.f, 0.f}, CurveKey{1.f, 10.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 5.f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 10.f * (3 * 0.0625f - 2 * 0.015625f));
    // A leaving slope of 2 over a flat segment bulges up by dt * 2 * h10(0.5) = 0.25.
    Curve bulge({CurveKey{0.f, 0.f, 0.f, 2.f}, CurveKey{1.f, 0.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(bulge.Evaluate(0.5f), 0.25f);
    // Tangents are per time unit: over a segment twice as long the same slope bulges twice as
    // much.
    Curve longer({CurveKey{0.f, 0.f, 0.f, 2.f}, CurveKey{2.f, 0.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(longer.Evaluate(1.f), 0.5f);
}

TEST(CurveTest, KeysAreOrderedAndDegenerateCurvesAreSafe) {
    Curve unordered({CurveKey{10.f, 5.f, 0.f, 0.f}, CurveKey{0.f, 1.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(unordered.FirstTime(), 0.f);
    EXPECT_FLOAT_EQ(unordered.LastTime(), 10.f);
    EXPECT_FLOAT_EQ(unordered.Evaluate(-1.f), 1.f);
    EXPECT_FLOAT_EQ(unordered.Evaluate(11.f), 5.f);

    unordered.AddKey(CurveKey{5.f, 100.f, 0.f, 0.f});
    ASSERT_EQ(unordered.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(unordered.Keys()[1].time, 5.f);
    EXPECT_FLOAT_EQ(unordered.Evaluate(5.f), 100.f);

    EXPECT_FLOAT_EQ(Curve().Evaluate(3.f), 0.f);
    EXPECT_FLOAT_EQ(Curve::Constant(7.f).Evaluate(-100.f), 7.f);
    EXPECT_FLOAT_EQ(Curve::Constant(7.f).Evaluate(100.f), 7.f);
    EXPECT_FLOAT_EQ(unordered.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.f);
}

}  // namespace
