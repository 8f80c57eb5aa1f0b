/*
 * Turns a goal and the hero's position into a stick deflection, one frame at a time. Steer checks
 * arrival first, then refreshes the path through Plan, then tests for headway, and only then picks
 * a corner to aim at. Whatever direction results goes through StickFor, which works on the ground
 * plane, so height never affects steering. The path, timers and goal persist between calls.
 */
#include "app/bot/NavWalker.h"

#include <cmath>

#include "engine/nav/NavMesh.h"

namespace {

engine::Vec3 Ground(engine::Vec3 v) {
    return {v.x, 0.f, v.z};
}

}  // namespace

void NavWalker::SetGoal(engine::Vec3 target) {
    // Callers may repeat the same goal each frame: without this return the path and the stuck
    // timer would start over every time.
    if (walking && Flat(target, goal) < 0.05f)
        return;
    goal = target;
    walking = true;
    planned = false;
    sinceCheck = 0.f;
    sidestepLeft = 0.f;
}

float NavWalker::Flat(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

engine::Vec2 NavWalker::StickFor(engine::Vec3 d, engine::Vec3 cameraRight,
                                 engine::Vec3 cameraForward) {
    d = Ground(d);
    const engine::Vec3 r = Ground(cameraRight);
    const engine::Vec3 f = Ground(cameraForward);
    const float rr = glm::dot(r, r);
    const float ff = glm::dot(f, f);
    if (glm::dot(d, d) < 1e-8f || rr < 1e-8f || ff < 1e-8f)
        return engine::Vec2(0.f);
    // Each coordinate is a projection onto one axis, which assumes the axes are perpendicular.
    // With unit axes along x and z, d = (3, 0, 4) gives (3, 4), then (0.6, 0.8).
    engine::Vec2 stick(glm::dot(d, r) / rr, glm::dot(d, f) / ff);
    const float length = glm::length(stick);
    return length > 1e-6f ? stick / length : engine::Vec2(0.f);
}

void NavWalker::Plan(const engine::NavMesh* mesh, engine::Vec3 hero) {
    corners.clear();
    nextCorner = 0;
    // Set even without a usable mesh: corners stays empty, Steer aims at the goal itself, and the
    // next attempt waits for kReplanInterval.
    planned = true;
    sincePlan = 0.f;
    if (mesh && mesh->IsBuilt())
        mesh->CalculatePath(hero, goal, corners);
    // The first corner is where the hero stands.
    if (!corners.empty())
        nextCorner = 1;
}

engine::Vec2 NavWalker::Steer(const engine::NavMesh* mesh, engine::Vec3 hero,
                              engine::Vec3 cameraRight, engine::Vec3 cameraForward, float reach,
                              float dt) {
    if (!walking)
        return engine::Vec2(0.f);
    if (Flat(hero, goal) <= reach) {
        walking = false;
        return engine::Vec2(0.f);
    }
    sincePlan += dt;
    if (!planned || sincePlan >= kReplanInterval)
        Plan(mesh, hero);

    // Headway: a hero pressed against a corner or another body steps aside for a moment.
    sinceCheck += dt;
    if (sinceCheck >= kStuckWindow) {
        if (Flat(hero, checkPoint) < kStuckProgress && sidestepLeft <= 0.f) {
            const float side = random.Value() < 0.5f ? -1.f : 1.f;
            const engine::Vec3 ahead = Ground(goal - hero);
            // A quarter turn on the ground: ahead (0, 0, 2) with side 1 becomes (-2, 0, 0).
            // StickFor normalizes the length.
            sidestep = engine::Vec3(-ahead.z * side, 0.f, ahead.x * side);
            sidestepLeft = kSidestepTime;
            planned = false;
            ++sidesteps;
        }
        checkPoint = hero;
        sinceCheck = 0.f;
    }
    if (sidestepLeft > 0.f) {
        sidestepLeft -= dt;
        return StickFor(sidestep, cameraRight, cameraForward);
    }

    engine::Vec3 aim = goal;
    while (nextCorner < corners.size()) {
        const bool last = nextCorner + 1 == corners.size();
        if (!last && Flat(hero, corners[nextCorner]) <= kCornerReach) {
            ++nextCorner;
            continue;
        }
        // The path's end is the mesh point nearest to the goal; from there on, straight ahead.
        if (last && Flat(hero, corners[nextCorner]) <= kCornerReach)
            break;
        aim = corners[nextCorner];
        break;
    }
    return StickFor(aim - hero, cameraRight, cameraForward);
}
