#pragma once

#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vec.h"

namespace engine {
class NavMesh;
}

// Walks the hero to a point the way a thumb on the joystick would: along the corners of the
// navigation mesh's path, re-planned now and then, straight on for the last bit when the goal
// lies off the mesh, with a sidestep when the hero stops making headway.
class NavWalker {
public:
    // Seconds between re-plans of a path towards the same goal.
    static constexpr float kReplanInterval = 0.75f;
    // A corner counts as passed within this distance.
    static constexpr float kCornerReach = 0.35f;
    // Less progress than this over kStuckWindow seconds counts as stuck.
    static constexpr float kStuckProgress = 0.25f;
    static constexpr float kStuckWindow = 1.f;
    static constexpr float kSidestepTime = 0.4f;

    explicit NavWalker(uint32_t seed) : random(seed) {}

    // Sets where to go; a new goal is planned at the next Steer.
    void SetGoal(engine::Vec3 goal);
    void Stop() { walking = false; }
    bool Walking() const { return walking; }
    engine::Vec3 Goal() const { return goal; }

    // The joystick deflection for this frame that walks from `hero` towards the goal, given the
    // camera's right and forward directions on the ground. Zero once within `reach` of the goal
    // (the walk then stops). `mesh` may be null or unbuilt: the hero then walks straight.
    engine::Vec2 Steer(const engine::NavMesh* mesh, engine::Vec3 hero, engine::Vec3 cameraRight,
                       engine::Vec3 cameraForward, float reach, float dt);

    // Ground distance between two points.
    static float Flat(engine::Vec3 a, engine::Vec3 b);
    // The stick deflection (unit length) that moves along the world direction `d` for a camera
    // with the given ground axes; zero for a zero direction.
    static engine::Vec2 StickFor(engine::Vec3 d, engine::Vec3 cameraRight,
                                 engine::Vec3 cameraForward);

    // The corners of the path last planned (for tools and tests).
    const std::vector<engine::Vec3>& Corners() const { return corners; }
    int Sidesteps() const { return sidesteps; }

private:
    void Plan(const engine::NavMesh* mesh, engine::Vec3 hero);

    engine::Random::Generator random;
    std::vector<engine::Vec3> corners;
    size_t nextCorner = 0;
    engine::Vec3 goal{0.f};
    bool walking = false;
    bool planned = false;
    float sincePlan = 0.f;
    // Headway check.
    engine::Vec3 checkPoint{0.f};
    float sinceCheck = 0.f;
    float sidestepLeft = 0.f;
    engine::Vec3 sidestep{0.f};
    int sidesteps = 0;
};
