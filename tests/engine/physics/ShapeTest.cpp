/*
 * Checks the geometry of spheres, capsules and boxes as plain values, with no scene or world:
 * overlap, signed distance, closest point, segment distance and raycast. Most expectations are
 * worked out by hand in tables of cases; the segment-to-box search is instead compared with
 * brute-force sampling built on SignedDistance, so the hand-checked SignedDistance test also
 * supports that one.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/physics/Shape.h"

namespace {

using namespace engine;

// Angles are in degrees.
Quat Euler(float x, float y, float z) {
    return QuatFromEuler(Vec3(x, y, z));
}

TEST(ShapeTest, OverlapsByShapePair) {
    const Shape unitBox = Shape::MakeBox(Vec3(0.f), QuatIdentity(), Vec3(0.5f));
    // Turned by 45 degrees, the box reaches 0.707 along x and z instead of 0.5, and its faces lie
    // on the planes |x| + |z| = 0.707.
    const Shape turnedBox = Shape::MakeBox(Vec3(0.f), Euler(0.f, 45.f, 0.f), Vec3(0.5f));
    struct Case {
        const char* name;
        Shape a, b;
        bool overlaps;
    };
    // Most cases sit close to the limit. The sphere by the corner is 0.4 * 1.414 = 0.57 from it,
    // more than its radius 0.5. The capsule on the line x + z = 1.2 passes the corner (0.5, 0.5)
    // at 0.14, more than 0.1, while the one on x + z = 0.9 cuts inside it. The crossing capsules
    // are 0.3 apart and the passing ones 0.5, against radii adding up to 0.4.
    const Case cases[] = {
        {"spheres apart", Shape::MakeSphere(Vec3(0.f), 1.f),
         Shape::MakeSphere(Vec3(2.01f, 0.f, 0.f), 1.f), false},
        {"spheres overlapping", Shape::MakeSphere(Vec3(0.f), 1.f),
         Shape::MakeSphere(Vec3(1.99f, 0.f, 0.f), 1.f), true},
        // Near the box's corner: inside its bounds but outside the box.
        {"sphere by a corner", unitBox, Shape::MakeSphere(Vec3(0.9f, 0.9f, 0.f), 0.5f), false},
        {"sphere on a face", unitBox, Shape::MakeSphere(Vec3(0.9f, 0.f, 0.f), 0.5f), true},
        {"sphere by a turned corner", turnedBox, Shape::MakeSphere(Vec3(0.7f, 0.f, 0.7f), 0.3f),
         false},
        {"capsule across a corner, apart", unitBox,
         Shape::MakeCapsule(Vec3(1.2f, 0.f, 0.f), Vec3(0.f, 0.f, 1.2f), 0.1f), false},
        {"capsule across a corner, cutting", unitBox,
         Shape::MakeCapsule(Vec3(0.9f, 0.f, 0.f), Vec3(0.f, 0.f, 0.9f), 0.1f), true},
        {"capsule through a box", unitBox,
         Shape::MakeCapsule(Vec3(0.f, -3.f, 0.f), Vec3(0.f, 3.f, 0.f), 0.1f), true},
        {"capsules crossing", Shape::MakeCapsule(Vec3(-1.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), 0.2f),
         Shape::MakeCapsule(Vec3(0.f, 0.3f, -1.f), Vec3(0.f, 0.3f, 1.f), 0.2f), true},
        {"capsules passing", Shape::MakeCapsule(Vec3(-1.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), 0.2f),
         Shape::MakeCapsule(Vec3(0.f, 0.5f, -1.f), Vec3(0.f, 0.5f, 1.f), 0.2f), false},
        {"capsule and sphere", Shape::MakeCapsule(Vec3(0.f), Vec3(0.f, 2.f, 0.f), 0.5f),
         Shape::MakeSphere(Vec3(0.9f, 1.f, 0.f), 0.5f), true},
        // Face to edge: the boxes' bounds overlap, the boxes do not.
        {"boxes edge to edge", turnedBox,
         Shape::MakeBox(Vec3(0.75f, 0.f, 0.75f), Euler(0.f, 0.f, 45.f), Vec3(0.3f)), false},
        {"boxes overlapping", turnedBox,
         Shape::MakeBox(Vec3(0.6f, 0.f, 0.f), Euler(30.f, 0.f, 0.f), Vec3(0.3f)), true},
        {"box inside box", Shape::MakeBox(Vec3(0.f), QuatIdentity(), Vec3(5.f)), turnedBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
        // Asked both ways round, since the answer must not depend on which shape comes first.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps);
        // Holds in this direction only: shapes that overlap must have overlapping bounds, but
        // shapes that are apart may have them too.
        if (c.overlaps) {
            EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds()));
        }
    }
}

TEST(ShapeTest, SignedDistanceInsideABoxUsesTheNearestFace) {
    Shape box = Shape::MakeBox(Vec3(1.f, 0.f, 0.f), Euler(0.f, 90.f, 0.f), Vec3(2.f, 1.f, 0.5f));
    Vec3 n;
    // Turned 90 degrees about Y: the local z half-extent 0.5 lies along world x.
    float d = box.SignedDistance(Vec3(1.3f, 0.f, 0.f), n);
    // The nearest face is at x = 1 + 0.5 = 1.5, so a point at 1.3 is 0.2 deep; inside, the
    // distance is negative and the normal still points outward.
    EXPECT_NEAR(d, -0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(n - Vec3(1.f, 0.f, 0.f)), 0.f, 1e-5f);
    d = box.SignedDistance(Vec3(1.f, 3.f, 0.f), n);
    EXPECT_NEAR(d, 2.f, 1e-5f);
    EXPECT_NEAR(glm::length(n - Vec3(0.f, 1.f, 0.f)), 0.f, 1e-5f);
    // A point inside the box is its own closest point; it is not pushed out to the surface.
    EXPECT_EQ(box.ClosestPoint(Vec3(1.2f, 0.1f, 0.3f)), Vec3(1.2f, 0.1f, 0.3f));
}

// The segment-to-box search agrees with dense sampling on random boxes and segments.
TEST(ShapeTest, SegmentDistanceToBoxMatchesSampling) {
    // A fixed seed makes runs repeatable with one compiler and library. The draws inside a call
    // may be evaluated in another order elsewhere, so an index from a failure need not mean the
    // same box there.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-2.f, 2.f);
    std::uniform_real_distribution<float> ext(0.1f, 1.5f);
    std::uniform_real_distribution<float> deg(0.f, 360.f);
    for (int i = 0; i < 300; ++i) {
        Shape box =
            Shape::MakeBox(Vec3(u(rng), u(rng), u(rng)), Euler(deg(rng), deg(rng), deg(rng)),
                           Vec3(ext(rng), ext(rng), ext(rng)));
        Vec3 p0(u(rng), u(rng), u(rng));
        Vec3 p1 = i % 5 == 0 ? p0 + Vec3(0.f, 2.f, 0.f) : Vec3(u(rng), u(rng), u(rng));
        // Overrides the every-fifth case when both apply. Turned about y only, the box has its y
        // axis parallel to the segment, so a whole stretch of the segment can be equally near.
        if (i % 7 == 0) {  // along a box axis, as an upright mover against a level box
            box.rotation = Euler(0.f, deg(rng), 0.f);
            p1 = p0 + Vec3(0.f, 1.5f, 0.f);
        }
        float t;
        Vec3 n;
        float d = box.SegmentDistance(p0, p1, t, n);
        float sampled = 1e9f;
        // Samples can only overestimate the minimum. A segment is at most 6.93 long, so its
        // samples are up to 0.0035 apart and the true nearest point is within 0.0018 of one, which
        // the tolerance of 2e-3 covers.
        for (int k = 0; k <= 2000; ++k) {
            Vec3 m;
            sampled = std::min(sampled, box.SignedDistance(p0 + (p1 - p0) * (k / 2000.f), m));
        }
        ASSERT_NEAR(d, sampled, 2e-3f) << i;
        Vec3 m;
        // Checks that t leads to the reported distance rather than comparing t itself, because
        // several values of t can be equally good.
        ASSERT_NEAR(box.SignedDistance(p0 + (p1 - p0) * t, m), d, 1e-4f) << i;
    }
}

TEST(ShapeTest, RaycastPerShape) {
    struct Case {
        const char* name;
        Shape shape;
        Vec3 origin, dir;
        bool hits;
        float distance;
        Vec3 normal;
    };
    // Directions have unit length, so distances are in world units. The turned box shows its edge
    // to the ray at 5 - 1.414, and at x = 0.3 the 45 degree face lies 0.3 further back, about
    // 3.89. The capsule's lower cap ends at y = -1.5, which is 3.5 from the start at -5. A ray
    // starting inside a shape counts as a miss.
    const Case cases[] = {
        {"sphere", Shape::MakeSphere(Vec3(0.f, 0.f, 5.f), 1.f), Vec3(0.f), Vec3(0.f, 0.f, 1.f),
         true, 4.f, Vec3(0.f, 0.f, -1.f)},
        {"turned box", Shape::MakeBox(Vec3(0.f, 0.f, 5.f), Euler(0.f, 45.f, 0.f), Vec3(1.f)),
         Vec3(0.3f, 0.f, 0.f), Vec3(0.f, 0.f, 1.f), true, 5.f - std::sqrt(2.f) + 0.3f,
         glm::normalize(Vec3(1.f, 0.f, -1.f))},
        {"capsule side", Shape::MakeCapsule(Vec3(0.f, -1.f, 5.f), Vec3(0.f, 1.f, 5.f), 0.5f),
         Vec3(0.f, 0.5f, 0.f), Vec3(0.f, 0.f, 1.f), true, 4.5f, Vec3(0.f, 0.f, -1.f)},
        {"capsule cap", Shape::MakeCapsule(Vec3(0.f, -1.f, 5.f), Vec3(0.f, 1.f, 5.f), 0.5f),
         Vec3(0.f, -5.f, 5.f), Vec3(0.f, 1.f, 0.f), true, 3.5f, Vec3(0.f, -1.f, 0.f)},
        {"from inside", Shape::MakeSphere(Vec3(0.f), 1.f), Vec3(0.f), Vec3(1.f, 0.f, 0.f), false,
         0.f, Vec3(0.f)},
        {"behind", Shape::MakeSphere(Vec3(0.f, 0.f, -5.f), 1.f), Vec3(0.f), Vec3(0.f, 0.f, 1.f),
         false, 0.f, Vec3(0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float d = 0.f;
        Vec3 n;
        ASSERT_EQ(c.shape.Raycast(c.origin, c.dir, 100.f, d, n), c.hits);
        // For a miss the table's distance and normal are only fillers and are not compared.
        if (!c.hits)
            continue;
        EXPECT_NEAR(d, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(n - c.normal), 0.f, 1e-4f);
    }
}

}  // namespace
