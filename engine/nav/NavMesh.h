#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// How the mesh is voxelised and which agents it is built for. Distances in world units, the
// slope in degrees.
struct NavMeshSettings {
    float cellSize = 0.25f;      // horizontal voxel edge
    float cellHeight = 0.1f;     // vertical voxel edge
    float agentRadius = 0.5f;    // the walkable area keeps this far from walls and edges
    float agentHeight = 2.f;     // headroom needed under overhangs
    float agentMaxClimb = 0.4f;  // steps up to this high are walked over
    float agentMaxSlope = 45.f;  // steeper surfaces are not walkable
    float minRegionSize = 2.f;   // islands smaller than this (edge, world units) are dropped
    // Half size of the box searched around a point to find the mesh under it (paths, agents).
    Vec3 queryExtents{1.f, 2.f, 1.f};
};

// A solid the mesh is built from: an oriented box in world space. Walkable sources give their
// upward faces (up to the slope limit) as floor; obstacles only take room away.
struct NavBuildSource {
    Vec3 center{0.f};
    Quat rotation = QuatIdentity();
    Vec3 halfExtents{0.5f};
    bool walkable = false;
};

enum class NavPathStatus : uint8_t {
    Invalid,   // no mesh near one of the end points
    Partial,   // the goal cannot be reached: the path ends at the reachable point nearest to it
    Complete,  // the path reaches the goal
};

// A computed path: its corners, from the start (on the mesh) to the end.
struct NavPath {
    std::vector<Vec3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    void Clear() {
        corners.clear();
        status = NavPathStatus::Invalid;
    }
};

// A navigation mesh: voxelised with Recast from boxes (a floor and its obstacles), searched
// with Detour. One tile; rebuilding replaces the whole mesh. Queries reuse buffers of their own
// and allocate only when a caller's vector has to grow.
class NavMesh {
public:
    static constexpr int kMaxPathPolys = 512;
    static constexpr int kMaxCorners = 256;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    NavMeshSettings settings;

    // Builds from the sources with `settings`; false (and an empty mesh) when nothing walkable
    // is left. The previous mesh is dropped either way.
    bool Build(const std::vector<NavBuildSource>& sources);
    void Clear();

    bool IsBuilt() const { return navMesh != nullptr; }
    int PolygonCount() const { return polygons; }
    // Version of the mesh; changes at every build (agents and callers holding polygon ids
    // compare it).
    uint32_t Revision() const { return revision; }

    // String-pulled corners of the shortest path from `from` to `to` over the mesh. Returns
    // true with a complete or a partial path, false (no corners) when either point is farther
    // from the mesh than `settings.queryExtents`.
    bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const;
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
    // The mesh point nearest to `point` within `maxDistance`.
    bool SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const;
    // Whether `point` stands on the mesh: the mesh lies straight below or above it, at most
    // `maxVertical` away (by default half the agent height).
    bool IsOnMesh(const Vec3& point, float maxVertical = -1.f) const;
    // Straight-line walk along the surface from `from` towards `to`; true when nothing blocks
    // it. `hit` is where it stops.
    bool Raycast(const Vec3& from, const Vec3& to, Vec3& hit) const;

    // Detour objects for the crowd (null while nothing is built).
    dtNavMesh* Detour() const { return navMesh; }
    dtNavMeshQuery* Query() const { return query; }
    const dtQueryFilter& Filter() const { return *filter; }

private:
    // Nearest polygon to `p` within `extents`; 0 when none.
    uint64_t Nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const;

    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<dtQueryFilter> filter;
    int polygons = 0;
    uint32_t revision = 0;

    // Scratch of the queries.
    struct Scratch;
    std::unique_ptr<Scratch> scratch;
};

}  // namespace engine
