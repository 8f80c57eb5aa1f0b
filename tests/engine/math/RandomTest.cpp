/*
 * Checks that random draws are repeatable, stay in range and come from separate streams where they
 * should. Draws go either through the shared source behind Random's static functions or through
 * Random::Generator objects that hold a stream of their own. The fixture resets all statics around
 * each test, so no seed or position in the stream leaks from one test to the next. Repeatability
 * is checked on exact sequences, ranges by sampling many times.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Statics::ResetAll(); }
    void TearDown() override { Statics::ResetAll(); }

    // Mixes six kinds of draw, so n = 50 gives 300 floats and a change in any kind shows up in a
    // comparison. The integers run from -5 to 8, which float holds exactly.
    static std::vector<float> Draws(int n) {
        std::vector<float> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(Random::Value());
            out.push_back(static_cast<float>(Random::Range(-5, 9)));
            out.push_back(Random::Range(2.f, 3.f));
            out.push_back(Random::InsideUnitSphere().x);
            out.push_back(Random::InsideUnitCircle().y);
            out.push_back(Random::OnUnitSphere().z);
        }
        return out;
    }
};

TEST_F(RandomTest, SameSeedGivesTheSameDraws) {
    Random::Seed(42);
    std::vector<float> a = Draws(50);
    Random::Seed(42);
    std::vector<float> b = Draws(50);
    Random::Seed(43);
    std::vector<float> c = Draws(50);
    // Compared exactly, without a tolerance: one seed must repeat to the last bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(RandomTest, DrawsArePinnedToTheStandardGenerator) {
    // The Mersenne twister's output is fixed by the language standard: the 10000th number of
    // the default seed is 4123659995. Draws built on it are the same on every platform.
    Random::Generator g(5489u);
    for (int i = 0; i < 9999; ++i)
        g.NextUInt();
    EXPECT_EQ(g.NextUInt(), 4123659995u);

    Random::Generator first(5489u);  // first output: 3499211612
    // About 0.81472. The division is done in double because a float cannot hold integers of this
    // size exactly.
    EXPECT_FLOAT_EQ(first.Value(), static_cast<float>(3499211612.0 / 4294967295.0));
}

TEST_F(RandomTest, ResetAllReseedsTheSharedSource) {
    // Taken straight after SetUp's reset, so this is the sequence that a later reset must bring
    // back.
    std::vector<float> fresh = Draws(10);
    Random::Seed(999);
    Draws(3);
    Statics::ResetAll();
    EXPECT_EQ(Draws(10), fresh);
}

TEST_F(RandomTest, IntegerRangeExcludesTheMaximumAndCoversTheRest) {
    std::set<int> seen;
    // With 2000 draws over five values, missing one of them by chance is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(4, 4), 4);  // empty range: the minimum
    // A reversed range counts as empty too and gives its first argument.
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(0, 1), 0);
    // The widest range does not overflow.
    int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The width here is 2^32 - 1, more than an int can hold.
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST_F(RandomTest, FloatDrawsAndPointsStayInTheirShapes) {
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.f);
        // Float draws may reach their upper end, unlike the integer range.
        ASSERT_LE(v, 1.f);
        float r = Random::Range(-3.f, -1.f);
        ASSERT_GE(r, -3.f);
        ASSERT_LE(r, -1.f);
        // The small excess allows for rounding in the length.
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.f + 1e-6f);
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.f, 1e-5f);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST_F(RandomTest, MadeGeneratorsAreIndependentStreams) {
    Random::Generator a = Random::MakeGenerator();
    Random::Generator b = Random::MakeGenerator();
    std::vector<int> fromA, fromB;
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.Range(0, 1000));
        fromB.push_back(b.Range(0, 1000));
    }
    EXPECT_NE(fromA, fromB);  // each call gets its own seed

    // Drawing from a made generator leaves the shared source alone.
    Random::Seed(5);
    Random::Generator c = Random::MakeGenerator();
    for (int i = 0; i < 100; ++i)
        c.NextUInt();
    float next = Random::Value();
    Random::Seed(5);
    // Made again and dropped, so that the two runs differ only in the 100 draws taken from c.
    Random::MakeGenerator();
    EXPECT_EQ(Random::Value(), next);
}

}  // namespace
