#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavWorld;

// Walks its object over the scene's navigation mesh, in the scene's crowd (NavWorld). While
// enabled on an active object it is in the crowd; disabled, it leaves it (and forgets its
// path). The crowd moves the transform every frame and turns it towards the velocity at
// `angularSpeed`; moving the transform from outside places the agent where it was put.
//
// Paths are computed at once: after SetDestination the path, its corners and the remaining
// distance are known (pathPending is false unless the crowd is re-planning a path that the
// mesh no longer allows). The agent slows down so as to stop `stoppingDistance` short of the
// destination (when autoBraking is on) and stays there, still holding its path, until it gets
// another destination or ResetPath.
class NavAgent : public Component {
public:
    float speed = 3.5f;          // units per second
    float angularSpeed = 120.f;  // degrees per second
    float acceleration = 8.f;    // units per second squared
    float stoppingDistance = 0.f;
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0.f;  // height of the transform above the mesh surface
    bool autoBraking = true;
    bool updateRotation = true;
    bool obstacleAvoidance = true;
    // Keeps the path but stands still (slowing down at `acceleration`).
    bool isStopped = false;

    ~NavAgent() override;

    // Heads for the mesh point nearest to `target`. False (and the current path kept) when the
    // agent is not on the mesh or no mesh lies near the target.
    bool SetDestination(const Vec3& target);
    // Forgets the path; the agent slows down and stands.
    void ResetPath();
    // Puts the agent at the mesh point nearest to `position`, without a path. False when no mesh
    // is near (the agent is then off the mesh).
    bool Warp(const Vec3& position);

    // The point the path leads to (a partial path: its reachable end), or the agent's position
    // while it has no path.
    Vec3 destination() const;
    bool hasPath() const;
    bool pathPending() const;
    NavPathStatus pathStatus() const;
    // Length of the rest of the path along its corners; 0 without a path.
    float remainingDistance() const;
    Vec3 velocity() const;
    // Velocity the agent is steering towards this frame.
    Vec3 desiredVelocity() const;
    bool isOnNavMesh() const;
    // The path from the agent's position through every corner to its end (empty without a
    // path). Reuses `out`'s storage.
    void GetCorners(std::vector<Vec3>& out) const;
    NavWorld* world() const { return navWorld; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavWorld;
    // A goal looked up on the mesh: the polygon nearest to it within the search box, and the
    // point there.
    struct GoalLookup {
        Vec3 target{0.f};
        Vec3 extents{0.f};
        uint32_t meshRevision = 0;
        uint64_t ref = 0;  // 0: nothing remembered
        Vec3 onMesh{0.f};
    };

    // Sets the path towards `target` through the crowd agent, without the on-mesh check.
    bool Plan(const Vec3& target);
    // The polygon nearest to `target` within the mesh's query box (0 when none) and the point on
    // it. The last two answers are remembered: the same goals come back again and again (a
    // re-placed agent plans towards its path's end, then is asked for its goal again).
    uint64_t FindGoal(const Vec3& target, Vec3& onMesh);

    NavWorld* navWorld = nullptr;
    int crowdIndex = -1;
    Vec3 placedAt{0.f};   // transform position written (or read) last
    Vec3 requested{0.f};  // the goal of the path, as asked for
    // The position the crowd gave the transform last (when `putByCrowd`; false after the
    // transform was read where someone else had put it).
    Vec3 putAt{0.f};
    bool putByCrowd = false;
    // Found at the start of a step: the transform stands exactly where the crowd put it.
    bool transformAsPut = false;
    bool partialPath = false;
    GoalLookup goalLookups[2];
    int nextGoalLookup = 0;
};

}  // namespace engine
