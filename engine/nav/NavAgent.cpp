/*
 * Steers one Detour crowd agent on behalf of a component, planning paths itself and writing them
 * straight into the agent's corridor rather than queueing a request with the crowd. SetDestination
 * goes through Plan, which snaps the goal to the mesh with FindGoal and then either slides the end
 * of the current corridor or runs a full search. The path getters look the crowd agent up again on
 * every call and fall back to neutral values when there is none. Path state is split between the
 * crowd agent (targetState, targetRef, targetPos) and this object (requested, partialPath), so
 * both sides have to change together.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {

// The crowd's corridors hold this many polygons.
constexpr int kCorridorPolys = 256;

struct PathScratch {
    dtPolyRef polys[NavMesh::kMaxPathPolys];
    float corners[NavMesh::kMaxCorners * 3];
    unsigned char flags[NavMesh::kMaxCorners];
    dtPolyRef cornerPolys[NavMesh::kMaxCorners];
};

// Queries run one at a time on the main thread; one scratch serves every agent.
PathScratch& Scratch() {
    // Plan, remainingDistance and GetCorners overwrite these buffers, so no pointer into them may
    // be kept beyond the call that filled them.
    static PathScratch scratch;
    return scratch;
}

Vec3 ToVec(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

bool HasTarget(const dtCrowdAgent& ag) {
    // The requesting and waiting states count as a target too, so an agent whose path is being
    // re-planned still reports one.
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag.targetState != DT_CROWDAGENT_TARGET_FAILED &&
           ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// The crowd agent behind a NavAgent, or null while it is not in a crowd.
dtCrowdAgent* CrowdAgent(NavWorld* world, int index) {
    // crowdIndex starts at -1, which is turned away here before the crowd is asked.
    if (!world || index < 0 || !world->Crowd())
        return nullptr;
    dtCrowdAgent* ag = world->Crowd()->getEditableAgent(index);
    return ag && ag->active ? ag : nullptr;
}

}  // namespace

NavAgent::~NavAgent() {
    if (navWorld)
        navWorld->RemoveAgent(*this);
}

void NavAgent::OnEnable() {
    NavWorld::Attach(scene())->AddAgent(*this);
}

void NavAgent::OnDisable() {
    if (navWorld)
        navWorld->RemoveAgent(*this);
}

void NavAgent::OnDestroy() {
    if (navWorld)
        navWorld->RemoveAgent(*this);
}

bool NavAgent::SetDestination(const Vec3& target) {
    // Comes before the on-mesh test, so that the test reads the crowd agent as EnsureBuilt left
    // it.
    if (navWorld)
        navWorld->EnsureBuilt();
    if (!isOnNavMesh())
        return false;
    return Plan(target);
}

bool NavAgent::Plan(const Vec3& target) {
    dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID)
        return false;
    // Asked again for the goal it is heading for (callers do so every frame): nothing to do.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && glm::length(target - requested) < 1e-4f)
        return true;
    NavMesh& mesh = navWorld->Mesh();
    dtNavMeshQuery* query = mesh.Query();
    const dtQueryFilter* filter = &mesh.Filter();
    Vec3 onMesh;
    const dtPolyRef endRef = static_cast<dtPolyRef>(FindGoal(target, onMesh));
    if (!endRef)
        return false;
    const float* end = &onMesh.x;

    PathScratch& s = Scratch();
    // A goal that stays in the polygon the path already ends in only slides the path's end.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !partialPath &&
        ag->corridor.getLastPoly() == endRef && ag->targetRef == endRef &&
        ag->corridor.moveTargetPosition(end, query, filter) &&
        ag->corridor.getLastPoly() == endRef) {
        // moveTargetPosition slides along the surface and may stop short of `end`, so the target
        // is read back from the corridor.
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
    } else {
        // The search starts from the polygon the corridor has the agent in now, which saves a
        // lookup of its position.
        dtPolyRef startRef = ag->corridor.getFirstPoly();
        if (!startRef)
            return false;
        int count = 0;
        dtStatus status = query->findPath(startRef, endRef, ag->npos, end, filter, s.polys, &count,
                                          NavMesh::kMaxPathPolys);
        if (dtStatusFailed(status) || count == 0)
            return false;
        // findPath succeeds even when the goal cannot be reached; the path then ends in the
        // polygon it got nearest to, not in endRef.
        bool partial = s.polys[count - 1] != endRef;
        float goal[3];
        dtVcopy(goal, end);
        if (partial)
            query->closestPointOnPoly(s.polys[count - 1], end, goal, nullptr);
        // Taken before `count` is cut: for a path of 300 polygons the corridor gets the first 256,
        // but this stays the 300th.
        const dtPolyRef reachable = s.polys[count - 1];
        if (count > kCorridorPolys) {
            // Longer than a corridor holds: walk its first part; the crowd plans the rest as
            // the agent nears its end.
            count = kCorridorPolys;
            float cut[3];
            query->closestPointOnPoly(s.polys[count - 1], goal, cut, nullptr);
            ag->corridor.setCorridor(cut, s.polys, count);
        } else {
            ag->corridor.setCorridor(goal, s.polys, count);
        }
        // The crowd re-plans when a corridor nears its end and that end is not targetRef. A cut
        // path relies on this; a partial one names its own last polygon here, so that it is not
        // searched again for a goal out of reach.
        ag->targetRef = reachable;
        dtVcopy(ag->targetPos, goal);
        // Drops any queued request and pending re-plan, as this path replaces them.
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0.f;
        ag->partial = partial;
        ag->topologyOptTime = 0.f;
        partialPath = partial;
    }
    // Keeps the point as asked for, not the snapped one, because the early return above compares
    // it with the next raw target.
    requested = target;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    // Refreshes the agent's own corner list at once; otherwise it would describe the former path
    // until the crowd's next step.
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                            DT_CROWDAGENT_MAX_CORNERS, query, filter);
    return true;
}

uint64_t NavAgent::FindGoal(const Vec3& target, Vec3& onMesh) {
    const NavMesh& mesh = navWorld->Mesh();
    const Vec3& ext = mesh.settings.queryExtents;
    // The answer depends only on the point, the box and the mesh.
    for (const GoalLookup& known : goalLookups) {
        // A lookup counts only for the same mesh revision, since polygon refs of an earlier mesh
        // mean nothing in the present one.
        if (known.ref && known.target == target && known.extents == ext &&
            known.meshRevision == mesh.Revision()) {
            onMesh = known.onMesh;
            return known.ref;
        }
    }
    dtPolyRef ref = 0;
    if (dtStatusFailed(
            mesh.Query()->findNearestPoly(&target.x, &ext.x, &mesh.Filter(), &ref, &onMesh.x))) {
        return 0;
    }
    if (ref) {
        // Only hits are stored, in turns: goals A and B fill slots 0 and 1, then C replaces A.
        goalLookups[nextGoalLookup] = GoalLookup{target, ext, mesh.Revision(), ref, onMesh};
        nextGoalLookup ^= 1;
    }
    return ref;
}

void NavAgent::ResetPath() {
    if (dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex)) {
        navWorld->Crowd()->resetMoveTarget(crowdIndex);
        // `requested` may keep its old value: Plan trusts it only while the target state is valid,
        // so asking for the same goal again plans afresh.
        ag->ncorners = 0;
    }
    partialPath = false;
}

bool NavAgent::Warp(const Vec3& position) {
    // The transform moves before anything can fail, so a false result does not mean that the
    // object stayed where it was.
    transform().SetPosition(position);
    placedAt = transform().position();
    putByCrowd = false;
    transformAsPut = false;
    if (!navWorld)
        return false;
    navWorld->EnsureBuilt();
    // Takes the agent off its old spot before placing it anew, at the position the transform
    // reports.
    navWorld->Unplace(*this);
    if (!navWorld->Place(*this, transform().position()))
        return false;
    return isOnNavMesh();
}

Vec3 NavAgent::destination() const {
    const dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    if (ag && HasTarget(*ag))
        return ToVec(ag->targetPos);
    return transform().position();
}

bool NavAgent::hasPath() const {
    const dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    return ag && HasTarget(*ag);
}

bool NavAgent::pathPending() const {
    const dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

NavPathStatus NavAgent::pathStatus() const {
    // partialPath says something only while there is a path, so that is settled first.
    if (!hasPath())
        return NavPathStatus::Invalid;
    return partialPath ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavAgent::remainingDistance() const {
    dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    if (!ag || !HasTarget(*ag))
        return 0.f;
    NavMesh& mesh = navWorld->Mesh();
    PathScratch& s = Scratch();
    int n = ag->corridor.findCorners(s.corners, s.flags, s.cornerPolys, NavMesh::kMaxCorners,
                                     mesh.Query(), &mesh.Filter());
    // Sums the legs from the agent through each corner: from (0,0,0) over (3,0,0) to (3,0,4) gives
    // 3 + 4 = 7.
    float d = 0.f;
    Vec3 prev = ToVec(ag->npos);
    for (int i = 0; i < n; ++i) {
        Vec3 c = ToVec(&s.corners[i * 3]);
        d += glm::length(c - prev);
        prev = c;
    }
    // Without an end flag the corner list stopped early, so the rest is taken as a straight line
    // to the target.
    if (n == 0 || !(s.flags[n - 1] & DT_STRAIGHTPATH_END))
        d += glm::length(ToVec(ag->targetPos) - prev);
    return d;
}

Vec3 NavAgent::velocity() const {
    const dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID ? ToVec(ag->vel) : Vec3(0.f);
}

Vec3 NavAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    // nvel is the wanted velocity after obstacle avoidance; `vel` above is the actual one, which
    // acceleration limits.
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID ? ToVec(ag->nvel) : Vec3(0.f);
}

bool NavAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    // An agent can be active in the crowd and still be off the mesh; the invalid state marks that.
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavAgent::GetCorners(std::vector<Vec3>& out) const {
    // Cleared before the checks, so a caller without a path never sees corners from an earlier
    // call.
    out.clear();
    dtCrowdAgent* ag = CrowdAgent(navWorld, crowdIndex);
    if (!ag || !HasTarget(*ag))
        return;
    NavMesh& mesh = navWorld->Mesh();
    PathScratch& s = Scratch();
    int n = ag->corridor.findCorners(s.corners, s.flags, s.cornerPolys, NavMesh::kMaxCorners,
                                     mesh.Query(), &mesh.Filter());
    out.push_back(ToVec(ag->npos));
    for (int i = 0; i < n; ++i)
        out.push_back(ToVec(&s.corners[i * 3]));
}

}  // namespace engine
