/*
 * Answers distance, overlap and ray questions about spheres, capsules and boxes in world space.
 * Distances are signed, negative inside, and come with a normal pointing out of the shape.
 * Overlaps with a sphere or capsule reduce to them, as a point or a segment with a radius; two
 * boxes need a separating axis test instead. Distance and ray work on a box runs in the box's own
 * frame, and the normal is rotated back at the end. Shape::Raycast needs a direction of unit
 * length, because the sphere and capsule formulas leave that factor out.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kEpsilon = 1e-6f;

// A segment shorter than 0.001 (squared length below 1e-6) yields 0, which keeps the division away
// from zero. A capsule whose ends coincide therefore acts as a sphere around a.
float ClosestParameterOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < kEpsilon)
        return 0.f;
    return std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
}

// Closest points of segments p1-q1 and p2-q2: parameters s (first) and t (second).
void ClosestSegmentParameters(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2,
                              float& s, float& t) {
    Vec3 d1 = q1 - p1;
    Vec3 d2 = q2 - p2;
    Vec3 r = p1 - p2;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    if (a <= kEpsilon && e <= kEpsilon) {
        s = t = 0.f;
        return;
    }
    if (a <= kEpsilon) {
        s = 0.f;
        t = std::clamp(f / e, 0.f, 1.f);
        return;
    }
    float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
        t = 0.f;
        s = std::clamp(-c / a, 0.f, 1.f);
        return;
    }
    float b = glm::dot(d1, d2);
    float denom = a * e - b * b;
    // Takes the nearest point of the two infinite lines and clamps it to the first segment.
    // Parallel lines have no single nearest point, so s starts at 0 there and t follows from it.
    s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
    t = (b * s + f) / e;
    // Clamping t moves the second point, so s must be found again for that end. For
    // (0,0,0)-(4,0,0) and (6,1,0)-(6,3,0), s is first clamped from 1.5 to 1, t comes out as -0.5
    // and becomes 0, and s is again clamped from 1.5 to 1.
    if (t < 0.f) {
        t = 0.f;
        s = std::clamp(-c / a, 0.f, 1.f);
    } else if (t > 1.f) {
        t = 1.f;
        s = std::clamp((b - c) / a, 0.f, 1.f);
    }
}

Vec3 DirectionOr(const Vec3& v, float len, const Vec3& fallback) {
    return len > kEpsilon ? v / len : fallback;
}

// Signed distance of a point given in the box's own frame.
float BoxLocalDistance(const Vec3& lp, const Vec3& h, Vec3& localNormal) {
    Vec3 q = glm::clamp(lp, -h, h);
    Vec3 diff = lp - q;
    float len2 = glm::dot(diff, diff);
    // Outside, the offset from the clamped point gives both results: with half extents of 1, the
    // point (4, 5, 0) has the offset (3, 4, 0), so the distance is 5.
    if (len2 > 0.f) {
        float len = std::sqrt(len2);
        localNormal = diff / len;
        return len;
    }
    // Inside or on the surface that offset is zero and has no direction, so the face with the
    // smallest gap is used. With half extents of 1, the point (0.5, 0.9, 0) has gaps 0.5, 0.1 and
    // 1, which gives -0.1 and a normal along +y. On a tie the earlier axis wins.
    int axis = 0;
    float best = h.x - std::abs(lp.x);
    for (int i = 1; i < 3; ++i) {
        float gap = h[i] - std::abs(lp[i]);
        if (gap < best) {
            best = gap;
            axis = i;
        }
    }
    localNormal = Vec3(0.f);
    localNormal[axis] = lp[axis] >= 0.f ? 1.f : -1.f;
    return -best;
}

// Finds the smaller root of t^2 + 2bt + k = 0, which holds only for a unit d. From (0, 0, -5)
// along +z towards a unit sphere at the origin, b is -5, k is 24 and disc is 1, so t is 4.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float k = glm::dot(m, m) - r * r;
    if (k > 0.f && b > 0.f)
        return false;
    float disc = b * b - k;
    if (disc < 0.f)
        return false;
    t = std::max(0.f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

bool Aabb::IntersectsRay(const Vec3& origin, const Vec3& dir, float maxDistance) const {
    // Starting at 0 makes a ray that begins inside the box count as intersecting, unlike in
    // Shape::Raycast, and rejects a box that lies wholly behind the origin.
    float tmin = 0.f;
    float tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of planes never crosses them, so no division is made: it
        // passes only if its origin already lies between them, limits included.
        if (std::abs(dir[i]) < kEpsilon) {
            if (origin[i] < min[i] || origin[i] > max[i])
                return false;
            continue;
        }
        float inv = 1.f / dir[i];
        float t1 = (min[i] - origin[i]) * inv;
        float t2 = (max[i] - origin[i]) * inv;
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    return true;
}

Shape Shape::MakeSphere(const Vec3& center, float radius) {
    Shape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

Shape Shape::MakeBox(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    Shape s;
    s.type = ShapeType::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = halfExtents;
    return s;
}

Shape Shape::MakeCapsule(const Vec3& a, const Vec3& b, float radius) {
    Shape s;
    s.type = ShapeType::Capsule;
    s.a = a;
    s.b = b;
    // Bounds, distances and ray tests of a capsule read a and b, not center, so changing center
    // alone does not move it.
    s.center = (a + b) * 0.5f;
    s.radius = radius;
    return s;
}

Aabb Shape::Bounds() const {
    switch (type) {
        case ShapeType::Sphere:
            return {center - Vec3(radius), center + Vec3(radius)};
        case ShapeType::Capsule:
            return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
        case ShapeType::Box: {
            // Each column is a box axis in world space, and the absolute values add up its
            // farthest reach. Half extents of 1 turned 45 degrees about y reach about 1.414 in x
            // and z, and 1 in y.
            glm::mat3 m = glm::mat3_cast(rotation);
            Vec3 e(0.f);
            for (int i = 0; i < 3; ++i)
                e += glm::abs(m[i]) * halfExtents[i];
            return {center - e, center + e};
        }
    }
    return {};
}

float Shape::SignedDistance(const Vec3& p, Vec3& normal) const {
    switch (type) {
        case ShapeType::Sphere: {
            Vec3 d = p - center;
            float len = glm::length(d);
            // At the very center no direction exists, so the normal falls back to kVecUp while the
            // distance is still -radius.
            normal = DirectionOr(d, len, kVecUp);
            return len - radius;
        }
        case ShapeType::Capsule: {
            Vec3 q = a + (b - a) * ClosestParameterOnSegment(p, a, b);
            Vec3 d = p - q;
            float len = glm::length(d);
            normal = DirectionOr(d, len, kVecUp);
            return len - radius;
        }
        case ShapeType::Box: {
            Vec3 lp = glm::inverse(rotation) * (p - center);
            Vec3 ln;
            float dist = BoxLocalDistance(lp, halfExtents, ln);
            normal = rotation * ln;
            return dist;
        }
    }
    normal = kVecUp;
    return std::numeric_limits<float>::max();
}

Vec3 Shape::ClosestPoint(const Vec3& p) const {
    Vec3 n;
    float d = SignedDistance(p, n);
    return d <= 0.f ? p : p - n * d;
}

// The surface itself does not count as inside.
bool Shape::Contains(const Vec3& p) const {
    Vec3 n;
    return SignedDistance(p, n) < 0.f;
}

// Gives the smallest signed distance along p0-p1 and, in t, where it occurs. Overlaps passes a
// capsule's axis here and compares the result with that capsule's radius.
float Shape::SegmentDistance(const Vec3& p0, const Vec3& p1, float& t, Vec3& normal) const {
    switch (type) {
        case ShapeType::Sphere: {
            t = ClosestParameterOnSegment(center, p0, p1);
            return SignedDistance(p0 + (p1 - p0) * t, normal);
        }
        case ShapeType::Capsule: {
            float s;
            ClosestSegmentParameters(a, b, p0, p1, s, t);
            Vec3 q = a + (b - a) * s;
            Vec3 d = p0 + (p1 - p0) * t - q;
            float len = glm::length(d);
            normal = DirectionOr(d, len, kVecUp);
            return len - radius;
        }
        case ShapeType::Box: {
            // The signed distance to a convex solid is convex along a segment: golden-section
            // search for its minimum, in the box's own frame.
            Quat inv = glm::inverse(rotation);
            Vec3 l0 = inv * (p0 - center);
            Vec3 l1 = inv * (p1 - center);
            Vec3 ln;
            // Each call also overwrites ln with the normal at u, so the last call decides which
            // normal is returned.
            auto f = [&](float u) { return BoxLocalDistance(l0 + (l1 - l0) * u, halfExtents, ln); };
            Vec3 dl = l1 - l0;
            float len2 = glm::dot(dl, dl);
            for (int k = 0; k < 3 && len2 > kEpsilon; ++k) {
                // Along a box axis the distance grows with |coordinate| on that axis: the
                // segment point nearest the box's mid-plane is the closest one.
                if (dl[k] * dl[k] < 0.99999f * len2)
                    continue;
                // The mid-plane is crossed at -l0/dl: a coordinate going from 3 to 1 gives 1.5,
                // clamped to 1, so the end l1 is nearest.
                t = std::clamp(-l0[k] / dl[k], 0.f, 1.f);
                float dist = f(t);
                normal = rotation * ln;
                return dist;
            }
            constexpr float kRatio = 0.6180339887f;
            float lo = 0.f, hi = 1.f;
            float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
            float f1 = f(x1), f2 = f(x2);
            if (glm::dot(l1 - l0, l1 - l0) > kEpsilon) {
                for (int i = 0; i < 28; ++i) {
                    // Keeps the side of the smaller sample. The golden ratio spacing lets the
                    // other sample be reused, so a round costs one evaluation, and 28 rounds
                    // narrow the range to about 1.4e-6.
                    if (f1 <= f2) {
                        hi = x2;
                        x2 = x1;
                        f2 = f1;
                        x1 = hi - kRatio * (hi - lo);
                        f1 = f(x1);
                    } else {
                        lo = x1;
                        x1 = x2;
                        f1 = f2;
                        x2 = lo + kRatio * (hi - lo);
                        f2 = f(x2);
                    }
                }
            }
            float best = (lo + hi) * 0.5f;
            float bestDist = f(best);
            // The search closes in on an end without sampling it, so both ends are tried as well.
            for (float end : {0.f, 1.f}) {
                float d = f(end);
                if (d < bestDist) {
                    bestDist = d;
                    best = end;
                }
            }
            t = best;
            // Sets ln again for the chosen point, since trying the ends may have left another
            // normal in it.
            f(best);
            normal = rotation * ln;
            return bestDist;
        }
    }
    t = 0.f;
    normal = kVecUp;
    return std::numeric_limits<float>::max();
}

namespace {

bool BoxesOverlap(const Shape& A, const Shape& B) {
    glm::mat3 ma = glm::mat3_cast(A.rotation);
    glm::mat3 mb = glm::mat3_cast(B.rotation);
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(ma[i], mb[j]);
            // Nearly parallel edges have a cross product close to zero, and the added epsilon
            // keeps rounding from turning it into a false separating axis.
            AbsR[i][j] = std::abs(R[i][j]) + kEpsilon;
        }
    }
    Vec3 d = B.center - A.center;
    Vec3 t(glm::dot(d, ma[0]), glm::dot(d, ma[1]), glm::dot(d, ma[2]));
    const Vec3& ha = A.halfExtents;
    const Vec3& hb = B.halfExtents;
    // The boxes are apart if their projections are disjoint on one of 15 axes: three of A, three
    // of B and nine edge cross products. For aligned boxes with half extents of 1 and centers 3
    // apart in x, the first axis decides, as 3 exceeds about 2.
    for (int i = 0; i < 3; ++i) {
        float ra = ha[i];
        float rb = hb[0] * AbsR[i][0] + hb[1] * AbsR[i][1] + hb[2] * AbsR[i][2];
        if (std::abs(t[i]) >= ra + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * AbsR[0][j] + ha[1] * AbsR[1][j] + ha[2] * AbsR[2][j];
        float rb = hb[j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >= ra + rb)
            return false;
    }
    // Face axes alone miss boxes whose edges pass each other crosswise. The cross products are not
    // normalized, because both sides of the comparison scale with their length.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AbsR[i2][j] + ha[i2] * AbsR[i1][j];
            float rb = hb[j1] * AbsR[i][j2] + hb[j2] * AbsR[i][j1];
            float dist = std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist >= ra + rb)
                return false;
        }
    }
    return true;
}

}  // namespace

// The order of the cases matters: spheres need only a point distance, capsules a segment distance,
// and what reaches the last line is two boxes, the only shapes BoxesOverlap can handle.
bool Shape::Overlaps(const Shape& other) const {
    Vec3 n;
    if (type == ShapeType::Sphere)
        return other.SignedDistance(center, n) < radius;
    if (other.type == ShapeType::Sphere)
        return SignedDistance(other.center, n) < other.radius;
    float t;
    if (type == ShapeType::Capsule)
        return other.SegmentDistance(a, b, t, n) < radius;
    if (other.type == ShapeType::Capsule) {
        return SegmentDistance(other.a, other.b, t, n) < other.radius;
    }
    return BoxesOverlap(*this, other);
}

bool Shape::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
                    Vec3& normal) const {
    // Must come before the formulas below, since RaySphere reports a start inside as a hit at
    // distance 0.
    if (Contains(origin))
        return false;
    switch (type) {
        case ShapeType::Sphere: {
            float t;
            if (!RaySphere(origin, dir, center, radius, t) || t > maxDistance)
                return false;
            distance = t;
            normal = glm::normalize(origin + dir * t - center);
            return true;
        }
        case ShapeType::Box: {
            Quat inv = glm::inverse(rotation);
            Vec3 lo = inv * (origin - center);
            Vec3 ld = inv * dir;
            float tmin = 0.f, tmax = maxDistance;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::abs(ld[i]) < kEpsilon) {
                    if (lo[i] < -halfExtents[i] || lo[i] > halfExtents[i])
                        return false;
                    continue;
                }
                float inv_d = 1.f / ld[i];
                float t1 = (-halfExtents[i] - lo[i]) * inv_d;
                float t2 = (halfExtents[i] - lo[i]) * inv_d;
                if (t1 > t2)
                    std::swap(t1, t2);
                // The face entered last is the one hit. From (-5, 0, 0) along +x towards a box at
                // the origin with half extents of 1, x gives 4 and 6, so the distance is 4 and the
                // normal -x.
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax)
                    return false;
            }
            if (axis < 0)
                return false;
            Vec3 ln(0.f);
            ln[axis] = ld[axis] > 0.f ? -1.f : 1.f;
            distance = tmin;
            normal = rotation * ln;
            return true;
        }
        case ShapeType::Capsule: {
            float best = std::numeric_limits<float>::max();
            Vec3 d = b - a;
            Vec3 m = origin - a;
            float dd = glm::dot(d, d);
            float md = glm::dot(m, d);
            float nd = glm::dot(dir, d);
            float mn = glm::dot(m, dir);
            float k = glm::dot(m, m) - radius * radius;
            // Coefficients for the infinite cylinder around a-b, multiplied through by dd. When
            // the ray runs along the axis qa nears zero, and only the end spheres can be hit.
            float qa = dd - nd * nd;
            if (dd > kEpsilon && std::abs(qa) > kEpsilon) {
                float qb = dd * mn - nd * md;
                float qc = dd * k - md * md;
                float disc = qb * qb - qa * qc;
                if (disc >= 0.f) {
                    float t = (-qb - std::sqrt(disc)) / qa;
                    // A hit with s outside 0 to 1 lies beyond the ends and is left to the spheres.
                    // For a (0,0,0), b (0,2,0), radius 1 and a ray from (-5,1,0) along +x, qa is
                    // 4, qb -20 and qc 96, so t is 4 and s 0.5.
                    float s = (md + t * nd) / dd;
                    if (t >= 0.f && s >= 0.f && s <= 1.f)
                        best = t;
                }
            }
            float t;
            // The spheres are tried even after a hit on the side. Their parts inside the capsule
            // cannot win, because the ray reaches the outer surface first.
            if (RaySphere(origin, dir, a, radius, t))
                best = std::min(best, t);
            if (RaySphere(origin, dir, b, radius, t))
                best = std::min(best, t);
            if (best > maxDistance)
                return false;
            distance = best;
            Vec3 p = origin + dir * best;
            Vec3 q = a + d * ClosestParameterOnSegment(p, a, b);
            // The nearest axis point gives the normal for side and ends alike; with a radius near
            // zero that direction vanishes, and the normal faces back along the ray.
            normal = DirectionOr(p - q, glm::length(p - q), -dir);
            return true;
        }
    }
    return false;
}

}  // namespace engine
