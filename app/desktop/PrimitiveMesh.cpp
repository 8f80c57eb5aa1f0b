/*
 * Builds indexed triangle meshes for the basic shapes, centred on the origin. Build picks the
 * subdivision and lets a Builder collect vertices and indices: flat faces are made from quads,
 * round bodies by turning a profile of rings around the Y axis, and flat ends from discs. All
 * triangles pass through Builder::Triangle, which settles their winding from the vertex normals,
 * so the shape code need not care about corner order.
 */
#include "app/desktop/PrimitiveMesh.h"

#include <cmath>
#include <numbers>

namespace {

using engine::Vec3;
constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    PrimitiveMesh mesh;

    // Normals may be passed at any non-zero length; a zero one cannot be normalised.
    uint32_t Add(Vec3 p, Vec3 n) {
        mesh.vertices.push_back({p, glm::normalize(n)});
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    // Adds a triangle, turned so that it winds counter-clockwise around its normals.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& va = mesh.vertices[a];
        const auto& vb = mesh.vertices[b];
        const auto& vc = mesh.vertices[c];
        // The cross product points along the face, with a length of twice the triangle's area, so
        // a tiny square means there is no usable direction.
        Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        if (glm::dot(face, face) < 1e-14f)
            return;  // degenerate (at a pole)
        // A face pointing against the summed normals is wound the wrong way round; swapping two
        // corners flips it.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.f)
            std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Corners must follow the outline in order, since the split runs along the diagonal from a to
    // c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    void Box() {
        const Vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                 {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        for (const Vec3& n : normals) {
            // u must not be parallel to n, or the cross product would vanish. The top and bottom
            // faces therefore use X, the others Y.
            Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
            Vec3 v = glm::cross(n, u);
            Vec3 c = n * 0.5f;
            // Each face has its own four vertices, 24 in all, because a corner shared between
            // faces could hold only one normal and would lose the hard edge.
            uint32_t i0 = Add(c - u * 0.5f - v * 0.5f, n);
            uint32_t i1 = Add(c + u * 0.5f - v * 0.5f, n);
            uint32_t i2 = Add(c + u * 0.5f + v * 0.5f, n);
            uint32_t i3 = Add(c - u * 0.5f + v * 0.5f, n);
            Quad(i0, i1, i2, i3);
        }
    }

    // A surface of revolution around Y: rings of (radius, y, normal radial part, normal y).
    struct Ring {
        float radius, y, nr, ny;
    };
    // Rings must be listed in order along the profile, since each is joined to the next. Normals
    // come from the caller because positions alone do not tell the slope.
    void Revolve(const std::vector<Ring>& rings, int segments) {
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (const Ring& r : rings) {
            // The loop includes s == segments, so each ring repeats its first position at the end
            // and quads need no wrap-around.
            for (int s = 0; s <= segments; ++s) {
                float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                Vec3 dir(std::cos(a), 0.f, std::sin(a));
                Add(dir * r.radius + Vec3(0, r.y, 0), dir * r.nr + Vec3(0, r.ny, 0));
            }
        }
        uint32_t stride = static_cast<uint32_t>(segments + 1);
        for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
            for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
                // With 10 segments the stride is 11: ring 1, segment 2 gives a = 13, b = 14, c =
                // 25, d = 24, each plus first.
                uint32_t a = first + i * stride + s, b = a + 1;
                uint32_t c = a + stride + 1, d = a + stride;
                Quad(a, b, c, d);
            }
        }
    }
    // The rim gets its own vertices instead of reusing those of the side, as its normals point
    // straight up or down.
    void Disc(float y, float radius, float ny, int segments) {
        uint32_t centre = Add(Vec3(0, y, 0), Vec3(0, ny, 0));
        uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Add(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), Vec3(0, ny, 0));
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            Triangle(centre, first + s, first + s + 1);
        }
    }
    void Hemisphere(std::vector<Ring>& rings, float centreY, float radius, bool top, int steps) {
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            // The lower half runs from -90 to 0 degrees and the upper from 0 to 90, so both append
            // rings from bottom to top and can follow each other in one list.
            float phi = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
            rings.push_back({std::cos(phi) * radius, centreY + std::sin(phi) * radius,
                             std::cos(phi), std::sin(phi)});
        }
    }
};

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(engine::PrimitiveShape shape, Detail detail) {
    using engine::PrimitiveShape;
    const bool coarse = detail == Detail::Coarse;
    const int kSegments = coarse ? 10 : 24;
    const int sphereSteps = coarse ? 3 : 8, capsuleSteps = coarse ? 2 : 6;
    Builder b;
    switch (shape) {
        case PrimitiveShape::Box:
            b.Box();
            break;
        case PrimitiveShape::Sphere: {
            std::vector<Builder::Ring> rings;
            b.Hemisphere(rings, 0.f, 0.5f, false, sphereSteps);
            // Both halves contain the equator; dropping one copy leaves 3 + 4 = 7 rings in the
            // coarse sphere.
            rings.pop_back();
            b.Hemisphere(rings, 0.f, 0.5f, true, sphereSteps);
            b.Revolve(rings, kSegments);
            break;
        }
        case PrimitiveShape::Capsule: {
            std::vector<Builder::Ring> rings;
            b.Hemisphere(rings, -0.5f, 0.5f, false, capsuleSteps);
            // Here both equators stay, as they lie at y -0.5 and 0.5. Joining them makes the
            // straight wall, and the capsule is 2 high in total.
            b.Hemisphere(rings, 0.5f, 0.5f, true, capsuleSteps);
            b.Revolve(rings, kSegments);
            break;
        }
        case PrimitiveShape::Cylinder:
            b.Revolve({{0.5f, -1.f, 1.f, 0.f}, {0.5f, 1.f, 1.f, 0.f}}, kSegments);
            b.Disc(1.f, 0.5f, 1.f, kSegments);
            b.Disc(-1.f, 0.5f, -1.f, kSegments);
            break;
        case PrimitiveShape::Plane: {
            Vec3 n(0, 1, 0);
            // The plane is 10 by 10 units and has one side only, facing up.
            uint32_t i0 = b.Add(Vec3(-5, 0, -5), n), i1 = b.Add(Vec3(5, 0, -5), n);
            uint32_t i2 = b.Add(Vec3(5, 0, 5), n), i3 = b.Add(Vec3(-5, 0, 5), n);
            b.Quad(i0, i1, i2, i3);
            break;
        }
        case PrimitiveShape::Cone: {
            // Slanted side: the normal leans up by the slope (radius 0.5 over height 1).
            float nr = 1.f / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
            // The side ends in a tiny ring instead of a single point, so each tip vertex carries
            // the slanted normal of its own direction.
            b.Revolve({{0.5f, -0.5f, nr, ny}, {0.0001f, 0.5f, nr, ny}}, kSegments);
            b.Disc(-0.5f, 0.5f, -1.f, kSegments);
            break;
        }
    }
    // A member of a local object is not moved automatically on return; without std::move both
    // vectors would be copied.
    return std::move(b.mesh);
}
