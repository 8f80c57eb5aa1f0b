/*
 * Turns a set of oriented boxes into a single-tile Detour navigation mesh and answers position,
 * path and ray queries on it. Build runs the Recast steps in a fixed order: triangles to voxels,
 * voxels to walkable regions, regions to contours and polygons, and those to Detour's tile data.
 * Each Build discards the former mesh first, so a failed one leaves no mesh, and the queries then
 * report failure. Most queries first snap their points to the mesh through Nearest. Although
 * const, several of them write to the shared scratch buffers, so queries on one mesh must not run
 * at the same time.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Build sets this flag on walkable polygons and the constructor makes the filter require it; the
// two have to match.
constexpr unsigned short kWalkFlag = 1;
// Detour's tile builder refuses polygons with more than six vertices.
constexpr int kMaxVertsPerPoly = 6;
// Size of the search's node pool; a search that uses it up returns the best partial path found so
// far.
constexpr int kQueryNodes = 2048;

// Recast's messages go to the engine log; only errors are kept.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Clamped because a negative length would turn into a huge size_t.
        if (category == RC_LOG_ERROR)
            Log::Warning("NavMesh: " + std::string(msg, static_cast<size_t>(std::max(len, 0))));
    }
};

// Recast objects come from its own allocators and must go back through the matching free call;
// these deleters do so on every early return of Build.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The twelve triangles of a box, wound so that their normals point out of it, appended to
// `verts` / `tris`; each triangle's area is walkable when the box is and the face is flat enough.
void AddBox(const NavBuildSource& box, float walkableCos, std::vector<float>& verts,
            std::vector<int>& tris, std::vector<unsigned char>& areas) {
    // Bits 4, 2 and 1 of a corner index select the positive x, y and z side, so corner 5 is (+x,
    // -y, +z). Each face lists its corners in order around the edge, which lets it split into two
    // triangles along its first and third corner.
    static constexpr int kFaces[6][4] = {
        {0, 1, 3, 2}, {4, 6, 7, 5},  // -x, +x
        {0, 4, 5, 1}, {2, 3, 7, 6},  // -y, +y
        {0, 2, 6, 4}, {1, 5, 7, 3},  // -z, +z
    };
    // Indices are relative to the whole list, so this box's corners start after those of the boxes
    // before it.
    const int base = static_cast<int>(verts.size() / 3);
    Vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        Vec3 local((i & 4) ? box.halfExtents.x : -box.halfExtents.x,
                   (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                   (i & 1) ? box.halfExtents.z : -box.halfExtents.z);
        corner[i] = box.center + box.rotation * local;
        verts.push_back(corner[i].x);
        verts.push_back(corner[i].y);
        verts.push_back(corner[i].z);
    }
    for (const auto& face : kFaces) {
        const int tri[2][3] = {{face[0], face[1], face[2]}, {face[0], face[2], face[3]}};
        for (const auto& t : tri) {
            int a = t[0], b = t[1], c = t[2];
            Vec3 n = glm::cross(corner[b] - corner[a], corner[c] - corner[a]);
            Vec3 outward = (corner[a] + corner[b] + corner[c]) / 3.f - box.center;
            // A normal that points towards the centre is turned round by swapping two corners; the
            // slope test below depends on its sign.
            if (glm::dot(n, outward) < 0.f) {
                std::swap(b, c);
                n = -n;
            }
            float len = glm::length(n);
            // n.y / len is the cosine of the slope. With a limit of 45 degrees (0.707) a ramp of
            // 30 degrees (0.866) passes, while sides and undersides fail. The length test keeps a
            // face without area from dividing by zero.
            bool flat = len > 0.f && n.y / len > walkableCos;
            tris.push_back(base + a);
            tris.push_back(base + b);
            tris.push_back(base + c);
            // Faces that cannot be walked on are still added, as a null area, so that they block
            // the space they fill.
            areas.push_back(box.walkable && flat ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
}

// Half size of the axis-aligned box around an oriented one.
Vec3 WorldExtents(const NavBuildSource& box) {
    glm::mat3 m = glm::mat3_cast(box.rotation);
    Vec3 ext(0.f);
    // Adds up how far each box axis reaches along the world axes: a unit half-size cube yawed by
    // 45 degrees reaches 0.707 + 0.707 = 1.414 in x.
    for (int axis = 0; axis < 3; ++axis)
        ext += glm::abs(m[axis]) * box.halfExtents[axis];
    return ext;
}

}  // namespace

// Working buffers for the queries, kept with the mesh so that a query need not allocate them.
struct NavMesh::Scratch {
    dtPolyRef path[kMaxPathPolys];
    float straight[kMaxCorners * 3];
    unsigned char straightFlags[kMaxCorners];
    // IsOnMesh passes this size as a literal 32; change both together.
    dtPolyRef polys[32];
};

NavMesh::NavMesh()
    : filter(std::make_unique<dtQueryFilter>()), scratch(std::make_unique<Scratch>()) {
    filter->setIncludeFlags(kWalkFlag);
    filter->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    Clear();
}

void NavMesh::Clear() {
    // The query refers to the mesh, so it goes first. Both free calls accept null, which lets
    // Clear run on an empty mesh.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(navMesh);
    query = nullptr;
    navMesh = nullptr;
    polygons = 0;
}

bool NavMesh::Build(const std::vector<NavBuildSource>& sources) {
    Clear();
    // Raised before any check can fail: the old mesh is already gone, so refs remembered under the
    // former revision must lapse even if this build fails.
    ++revision;
    const NavMeshSettings& s = settings;
    // Written as !(x > 0) so that NaN is refused as well as zero and negative sizes.
    if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f) || !(s.agentHeight > 0.f) ||
        s.agentRadius < 0.f || s.agentMaxClimb < 0.f) {
        Log::Warning("NavMesh: invalid build settings");
        return false;
    }

    // Bounds: the walkable sources across, everything that may stand on them in height.
    bool any = false;
    Vec3 bmin(0.f), bmax(0.f);
    // Starts below zero so that the first walkable source becomes the anchor even if its footprint
    // has no area.
    float anchor = 0.f, anchorArea = -1.f;
    for (const NavBuildSource& src : sources) {
        if (!src.walkable)
            continue;
        Vec3 ext = WorldExtents(src);
        Vec3 lo = src.center - ext, hi = src.center + ext;
        if (ext.x * ext.z > anchorArea) {
            anchorArea = ext.x * ext.z;
            anchor = hi.y;
        }
        bmin = any ? glm::min(bmin, lo) : lo;
        bmax = any ? glm::max(bmax, hi) : hi;
        any = true;
    }
    if (!any) {
        Log::Warning("NavMesh: nothing walkable to build from");
        return false;
    }
    // Obstacles reaching higher than the headroom over the highest floor are clipped there.
    const float top = bmax.y + s.agentHeight;
    const float bottom = bmin.y;
    // The grid size is rounded to whole cells; a spare cell on each side keeps the floor's outer
    // edge inside it.
    const float margin = s.cellSize;
    bmin -= Vec3(margin, 0.f, margin);
    bmax += Vec3(margin, 0.f, margin);
    // The voxels are aligned on the top of the largest floor, so that the mesh lies on it
    // rather than up to a voxel above.
    bmin.y = anchor - std::ceil((anchor - bottom) / s.cellHeight + 1.f) * s.cellHeight +
             s.cellHeight * 1e-3f;
    bmax.y = top + s.cellHeight;

    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // Per box: 8 corners of 3 floats, 12 triangles of 3 indices, and 12 areas.
    verts.reserve(sources.size() * 24);
    tris.reserve(sources.size() * 36);
    areas.reserve(sources.size() * 12);
    const float walkableCos = std::cos(glm::radians(s.agentMaxSlope));
    for (const NavBuildSource& src : sources)
        AddBox(src, walkableCos, verts, tris, areas);

    rcConfig cfg;
    // Leaves the tile and border sizes at zero, as the whole mesh is one tile.
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding favours the agent's needs: height and radius go up, climb goes down. With cells 0.3
    // high and 0.2 wide, a height of 2 becomes 7 cells, a climb of 0.4 becomes 1 and a radius of
    // 0.5 becomes 3. Recast needs a height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // 12 world units in cells, so 48 for cells of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    int minRegionCells = static_cast<int>(s.minRegionSize / s.cellSize);
    // minRegionSize is the side of a square: 1 unit with cells of 0.25 gives 4 * 4 = 16 cells.
    cfg.minRegionArea = minRegionCells * minRegionCells;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = s.cellSize * 6.f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                                    cfg.ch)) {
        Log::Warning("NavMesh: cannot allocate the height field");
        return false;
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *hf,
                              cfg.walkableClimb)) {
        return false;
    }
    // This filter can make spans walkable again, so it must run before the ledge filter, whose
    // result it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return false;
    }
    // The compact field replaces the voxels from here on, so their memory is released early.
    hf.reset();
    // Shrinks the floor by the agent's radius before regions are formed, so that paths can treat
    // the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return false;
    // rcBuildRegions grows its regions from this distance field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *chf))
        return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;

    std::unique_ptr<rcContourSet, ContoursDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return false;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return false;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Adds height detail sampled from the compact field, which is why that field is kept until
    // now.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh)) {
        return false;
    }
    if (pmesh->npolys == 0) {
        Log::Warning("NavMesh: no walkable area is left after the obstacles and the agent radius");
        return false;
    }
    // Recast leaves the flags to the caller; a polygon with flag 0 would be skipped by the filter
    // in every query.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike their counterparts in cfg, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Warning("NavMesh: the mesh is too large for one tile");
        return false;
    }
    navMesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a mesh that initialised owns `data` and frees it along with itself.
    if (!navMesh || dtStatusFailed(navMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (navMesh)
            dtFreeNavMesh(navMesh);
        else
            dtFree(data);
        navMesh = nullptr;
        return false;
    }
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(navMesh, kQueryNodes))) {
        // Drops the mesh as well, so that a non-null `query` is enough to show that there is a
        // mesh.
        Clear();
        return false;
    }
    // Set last, so the count is nonzero only after a complete build.
    polygons = pmesh->npolys;
    return true;
}

uint64_t NavMesh::Nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const {
    if (!query)
        return 0;
    dtPolyRef ref = 0;
    float nearest[3];
    // findNearestPoly can succeed without finding a polygon, so the ref is tested too; `onMesh` is
    // written only on a hit.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, filter.get(), &ref, nearest)) ||
        !ref) {
        return 0;
    }
    onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return ref;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const {
    path.Clear();
    Vec3 start, end;
    dtPolyRef startRef = static_cast<dtPolyRef>(Nearest(from, settings.queryExtents, start));
    dtPolyRef endRef = static_cast<dtPolyRef>(Nearest(to, settings.queryExtents, end));
    if (!startRef || !endRef)
        return false;
    int count = 0;
    dtStatus status = query->findPath(startRef, endRef, &start.x, &end.x, filter.get(),
                                      scratch->path, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0)
        return false;
    bool partial = scratch->path[count - 1] != endRef;
    // The goal was not reached, so the end moves to the nearest point of the last polygon that
    // was; the corner search needs an end that lies in the path.
    if (partial) {
        float clamped[3];
        query->closestPointOnPoly(scratch->path[count - 1], &end.x, clamped, nullptr);
        end = Vec3(clamped[0], clamped[1], clamped[2]);
    }
    int corners = 0;
    // Pulls the polygon path tight into corner points, the start and the end included.
    status = query->findStraightPath(&start.x, &end.x, scratch->path, count, scratch->straight,
                                     scratch->straightFlags, nullptr, &corners, kMaxCorners);
    if (dtStatusFailed(status) || corners == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const float* v = &scratch->straight[i * 3];
        path.corners.emplace_back(v[0], v[1], v[2]);
    }
    path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    // Reuses the caller's storage: swap it in and out of a path.
    NavPath path;
    path.corners.swap(corners);
    bool ok = CalculatePath(from, to, path);
    // Runs on failure as well, so the caller gets its storage back either way.
    corners.swap(path.corners);
    return ok;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, Vec3& out) const {
    if (!query || !(maxDistance >= 0.f))
        return false;
    Vec3 nearest;
    if (!Nearest(point, Vec3(maxDistance), nearest))
        return false;
    // Nearest searches a box, whose corners lie beyond maxDistance: with a limit of 1, an offset
    // of (0.8, 0, 0.8) is inside the box but 1.13 away.
    if (glm::length(nearest - point) > maxDistance)
        return false;
    out = nearest;
    return true;
}

bool NavMesh::IsOnMesh(const Vec3& point, float maxVertical) const {
    if (!query)
        return false;
    // A negative limit selects half the agent's height: at a height of 2, a point 0.8 above the
    // floor counts and one at 1.2 does not.
    if (maxVertical < 0.f)
        maxVertical = settings.agentHeight * 0.5f;
    const float ext[3] = {0.01f, maxVertical, 0.01f};
    int count = 0;
    query->queryPolygons(&point.x, ext, filter.get(), scratch->polys, &count, 32);
    // Stacked floors can put several polygons in the box, so each is tried until one has the point
    // within its outline and close enough in height.
    for (int i = 0; i < count; ++i) {
        float closest[3];
        bool over = false;
        if (dtStatusFailed(
                query->closestPointOnPoly(scratch->polys[i], &point.x, closest, &over))) {
            continue;
        }
        if (over && std::fabs(closest[1] - point.y) <= maxVertical)
            return true;
    }
    return false;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, Vec3& hit) const {
    // Stands if no start polygon is found. The result is false both then and when an edge blocks
    // the ray; only a clear way gives true.
    hit = from;
    Vec3 start;
    dtPolyRef startRef = static_cast<dtPolyRef>(Nearest(from, settings.queryExtents, start));
    if (!startRef)
        return false;
    float t = 0.f;
    float normal[3];
    int count = 0;
    if (dtStatusFailed(query->raycast(startRef, &start.x, &to.x, filter.get(), &t, normal,
                                      scratch->path, &count, kMaxPathPolys))) {
        return false;
    }
    // Detour reports a very large t when the ray reaches its end without meeting an edge.
    if (t > 1.f) {
        hit = Vec3(to.x, start.y, to.z);
        // The ray runs across the mesh in x and z, so the height at the end is looked up in the
        // last polygon; if that fails, the start's height stays.
        float h = 0.f;
        if (count > 0 &&
            dtStatusSucceed(query->getPolyHeight(scratch->path[count - 1], &hit.x, &h))) {
            hit.y = h;
        }
        return true;
    }
    // t is the fraction of the way to the blocking edge: from x = 0 to 10 with t = 0.4 the hit is
    // at x = 4. Its height is interpolated in the same way.
    hit = start + (to - start) * t;
    return false;
}

}  // namespace engine
