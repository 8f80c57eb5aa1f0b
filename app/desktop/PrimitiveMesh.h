#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/MeshRenderer.h"

// Triangles of a primitive shape, in the object's local units:
//   Box       1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   radius 0.5, height 2 (y from -1 to 1)
//   Cylinder  radius 0.5, height 2 (y from -1 to 1)
//   Plane     10 x 10 on the XZ plane, facing +Y
//   Cone      base radius 0.5 at y = -0.5, apex at y = 0.5
// Every triangle is wound counter-clockwise around its outward normal (right-handed cross).
struct PrimitiveMesh {
    struct Vertex {
        engine::Vec3 position;
        engine::Vec3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Coarse: the round shapes with far fewer facets (shadow casting, where the outline is all
    // that shows and each vertex costs a software renderer as much as in the main view).
    enum class Detail { Full, Coarse };
    static PrimitiveMesh Build(engine::PrimitiveShape shape, Detail detail = Detail::Full);
};
