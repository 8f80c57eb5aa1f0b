#include "engine/nav/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

// Worlds by scene. It mirrors live objects (a world adds itself when bound and leaves when
// destroyed), so it holds no state of its own to reset.
std::vector<std::pair<const Scene*, NavWorld*>>& Worlds() {
    static std::vector<std::pair<const Scene*, NavWorld*>> worlds;
    return worlds;
}

// A transform that moved more than this since the crowd last put it has been moved by
// someone else: the agent is placed where it now is.
constexpr float kMovedOutside = 1e-3f;
// Below this remaining distance (and at the stopping distance) an agent has arrived.
constexpr float kArrived = 0.05f;
// Crowd agents slow down within this many radii of the goal; the speed limit compensates.
constexpr float kCrowdSlowDownRadii = 2.f;
// How far around itself, in radii, an agent looks for the others it steers clear of: at a
// mutant's size and speed about a second ahead. The crowd's cost per agent grows with the
// square of the agents found (its neighbour search checks each against those found before),
// so a wider look makes a crowded fight dearer for little better steering.
constexpr float kCollisionQueryRadii = 8.f;

float Distance(const float* a, const float* b) {
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Length of the path over the corners the crowd found this frame; `exact` when the last of them
// is the path's end (otherwise the path goes on beyond them).
float CornerDistance(const dtCrowdAgent& ag, bool& exact) {
    if (ag.ncorners == 0) {
        exact = true;
        return Distance(ag.npos, ag.corridor.getTarget());
    }
    float d = 0.f;
    const float* prev = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += Distance(prev, &ag.cornerVerts[i * 3]);
        prev = &ag.cornerVerts[i * 3];
    }
    exact = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    return d;
}

bool HasTarget(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag.targetState != DT_CROWDAGENT_TARGET_FAILED &&
           ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// An agent without a target, that wants no velocity and has no speed to choose one with: the
// avoidance could only pick the zero velocity (every sample it tries is the desired velocity
// scaled by zero), which is also what the crowd gives it without avoidance. Most agents stand
// like this between their strikes: skipping their sampling leaves every move as it was.
bool Idle(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_NONE && ag.desiredSpeed == 0.f &&
           ag.dvel[0] == 0.f && ag.dvel[1] == 0.f && ag.dvel[2] == 0.f;
}

bool UnderBody(const Collider& c) {
    if (dynamic_cast<const CharacterMover*>(&c) || c.attachedRigidbody())
        return true;
    return c.gameObject().GetComponentInParent<CharacterMover>() != nullptr;
}

}  // namespace

NavWorld* NavWorld::For(const Scene& scene) {
    for (const auto& [s, w] : Worlds()) {
        if (s == &scene)
            return w;
    }
    return nullptr;
}

NavWorld* NavWorld::Attach(Scene& scene) {
    if (NavWorld* world = For(scene))
        return world;
    GameObject* go = scene.CreateGameObject("NavWorld");
    go->DontDestroyOnLoad();
    auto* world = go->AddComponent<NavWorld>();
    world->Bind(scene);
    return world;
}

NavWorld::NavWorld() = default;

NavWorld::~NavWorld() {
    Unbind();
}

void NavWorld::Bind(Scene& scene) {
    boundScene = &scene;
    Worlds().emplace_back(&scene, this);
}

void NavWorld::Unbind() {
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
    for (NavAgent* agent : agents) {
        agent->navWorld = nullptr;
        agent->crowdIndex = -1;
    }
    agents.clear();
    dtFreeCrowd(crowd);
    crowd = nullptr;
    crowdSize = 0;
    boundScene = nullptr;
}

void NavWorld::OnDestroy() {
    Unbind();
}

void NavWorld::CollectSources(std::vector<NavBuildSource>& out) const {
    out.clear();
    if (!boundScene)
        return;
    for (Collider* c : boundScene->FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger || UnderBody(*c))
            continue;
        GameObject& go = c->gameObject();
        if (go.GetComponentInParent<NavAgent>())
            continue;
        bool walkable;
        if (const NavSurface* surface = go.GetComponentInParent<NavSurface>()) {
            if (surface->area == NavArea::Ignore)
                continue;
            walkable = surface->area == NavArea::Walkable;
        } else {
            walkable =
                std::find(walkableTags.begin(), walkableTags.end(), go.tag) != walkableTags.end();
        }
        Shape shape = c->WorldShape();
        NavBuildSource src;
        src.walkable = walkable;
        if (shape.type == ShapeType::Box) {
            src.center = shape.center;
            src.rotation = shape.rotation;
            src.halfExtents = shape.halfExtents;
        } else {
            Aabb box = shape.Bounds();
            src.center = box.center();
            src.halfExtents = box.extents();
        }
        out.push_back(src);
    }
}

bool NavWorld::Build() {
    std::vector<NavBuildSource> sources;
    CollectSources(sources);
    return Build(sources);
}

bool NavWorld::Build(const std::vector<NavBuildSource>& sources) {
    buildAttempted = true;
    ++buildCount;
    bool built = mesh.Build(sources);
    // The crowd refers to the old mesh (it only reads its own agents until it is freed).
    ResetCrowd(crowdCapacity);
    return built;
}

void NavWorld::EnsureBuilt() {
    if (!mesh.IsBuilt() && !buildAttempted)
        Build();
}

void NavWorld::ResetCrowd(int capacity) {
    // Where the agents head for survives the new crowd.
    std::vector<std::pair<bool, Vec3>> headings;
    headings.reserve(agents.size());
    for (NavAgent* agent : agents)
        headings.emplace_back(agent->hasPath(), agent->destination());
    dtFreeCrowd(crowd);
    crowd = nullptr;
    crowdSize = 0;
    for (NavAgent* agent : agents)
        agent->crowdIndex = -1;
    if (!mesh.IsBuilt())
        return;
    capacity = std::max({capacity, static_cast<int>(agents.size()), 1});
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(capacity, maxAgentRadius, mesh.Detour())) {
        Log::Error("NavWorld: cannot create the crowd");
        dtFreeCrowd(crowd);
        crowd = nullptr;
        return;
    }
    crowdSize = capacity;
    crowd->getEditableFilter(0)->setIncludeFlags(mesh.Filter().getIncludeFlags());
    // Avoidance of medium quality: enough for a handful of workers, cheap per frame.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    for (size_t i = 0; i < agents.size(); ++i) {
        NavAgent& agent = *agents[i];
        Place(agent, agent.transform().position());
        if (headings[i].first && agent.isOnNavMesh())
            agent.Plan(headings[i].second);
    }
}

bool NavWorld::Place(NavAgent& agent, const Vec3& position) {
    if (!crowd)
        return false;
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.f);
    params.maxSpeed = std::max(agent.speed, 0.f);
    params.collisionQueryRange = params.radius * kCollisionQueryRadii;
    params.pathOptimizationRange = params.radius * 30.f;
    params.separationWeight = 2.f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO |
                         (agent.obstacleAvoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    params.userData = &agent;
    Vec3 feet = position - Vec3(0.f, agent.baseOffset, 0.f);
    int index = crowd->addAgent(&feet.x, &params);
    if (index < 0) {
        ResetCrowd(crowdSize * 2);  // places every agent, this one included
        return agent.crowdIndex >= 0;
    }
    agent.crowdIndex = index;
    agent.partialPath = false;
    const dtCrowdAgent* ag = crowd->getAgent(index);
    if (ag->state != DT_CROWDAGENT_STATE_INVALID) {
        PutTransform(agent, Vec3(ag->npos[0], ag->npos[1] + agent.baseOffset, ag->npos[2]));
    } else {
        agent.placedAt = agent.transform().position();
        agent.putByCrowd = false;
        agent.transformAsPut = false;
    }
    return true;
}

void NavWorld::PutTransform(NavAgent& agent, const Vec3& position) {
    Transform& t = agent.transform();
    t.SetPosition(position);
    agent.placedAt = t.position();
    agent.putAt = position;
    agent.putByCrowd = true;
    agent.transformAsPut = true;
}

void NavWorld::Unplace(NavAgent& agent) {
    if (crowd && agent.crowdIndex >= 0)
        crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.partialPath = false;
}

void NavWorld::AddAgent(NavAgent& agent) {
    if (std::find(agents.begin(), agents.end(), &agent) != agents.end())
        return;
    agents.push_back(&agent);
    agent.navWorld = this;
    if (crowd)
        Place(agent, agent.transform().position());
}

void NavWorld::RemoveAgent(NavAgent& agent) {
    Unplace(agent);
    std::erase(agents, &agent);
    agent.navWorld = nullptr;
}

void NavWorld::LateUpdate() {
    Step(Clock::deltaTime);
}

void NavWorld::Step(float deltaTime) {
    if (buildOnFirstStep)
        EnsureBuilt();
    if (!crowd || !(deltaTime > 0.f))
        return;

    // Agents moved from outside are placed anew; speed limits for arriving and stopping.
    for (NavAgent* agent : agents) {
        Vec3 now = agent->transform().position();
        agent->transformAsPut = agent->putByCrowd && now == agent->placedAt;
        if (agent->crowdIndex < 0 || glm::length(now - agent->placedAt) > kMovedOutside) {
            bool had = agent->hasPath();
            Vec3 heading = agent->destination();
            Unplace(*agent);
            if (!Place(*agent, now))
                continue;
            if (had && agent->isOnNavMesh())
                agent->Plan(heading);
        }
        dtCrowdAgent* ag = crowd->getEditableAgent(agent->crowdIndex);
        if (!ag || !ag->active)
            continue;
        dtCrowdAgentParams params = ag->params;
        params.radius = std::max(agent->radius, 0.f);
        params.height = std::max(agent->height, 0.01f);
        params.maxAcceleration = std::max(agent->acceleration, 0.f);
        params.collisionQueryRange = params.radius * kCollisionQueryRadii;
        params.pathOptimizationRange = params.radius * 30.f;
        const float speed = std::max(agent->speed, 0.f);
        float limit = speed;
        bool avoid = agent->obstacleAvoidance;
        if (agent->isStopped) {
            limit = 0.f;
        } else if (HasTarget(*ag)) {
            bool exact = false;
            float remaining = CornerDistance(*ag, exact);
            if (exact) {
                float stop = std::max(agent->stoppingDistance, 0.f);
                if (remaining <= std::max(stop, kArrived)) {
                    limit = 0.f;
                } else {
                    float allowed = speed;
                    if (agent->autoBraking) {
                        allowed = std::min(
                            speed, std::sqrt(2.f * params.maxAcceleration * (remaining - stop)));
                    }
                    // The crowd scales the speed down near the goal; undo that, within bounds.
                    float slow = kCrowdSlowDownRadii * params.radius;
                    if (slow > 0.f && remaining < slow) {
                        float scale = std::max(remaining / slow, 0.05f);
                        allowed = std::min(allowed / scale, speed * 4.f);
                        avoid = false;
                    }
                    limit = allowed;
                }
            }
        }
        if (limit <= 0.f || Idle(*ag))
            avoid = false;
        params.maxSpeed = limit;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                             DT_CROWD_OPTIMIZE_TOPO | (avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
        crowd->updateAgentParameters(agent->crowdIndex, &params);
    }

    crowd->update(deltaTime, nullptr);

    for (NavAgent* agent : agents) {
        if (agent->crowdIndex < 0)
            continue;
        const dtCrowdAgent* ag = crowd->getAgent(agent->crowdIndex);
        if (!ag || !ag->active || ag->state == DT_CROWDAGENT_STATE_INVALID)
            continue;
        Transform& t = agent->transform();
        const Vec3 at(ag->npos[0], ag->npos[1] + agent->baseOffset, ag->npos[2]);
        // A transform still where the crowd put it, and the crowd did not move the agent: writing
        // it again would change nothing (most agents stand while they strike).
        if (!agent->transformAsPut || at != agent->putAt)
            PutTransform(*agent, at);
        if (agent->updateRotation) {
            Vec3 flat(ag->vel[0], 0.f, ag->vel[2]);
            if (glm::dot(flat, flat) > 1e-4f) {
                Quat target = QuatLookRotation(flat);
                t.SetRotation(QuatRotateTowards(t.rotation(), target,
                                                std::max(agent->angularSpeed, 0.f) * deltaTime));
            }
        }
    }
}

}  // namespace engine
