#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;

namespace engine {

class NavAgent;

// The navigation of one scene: its mesh and the crowd that walks its agents. Created on first
// use (NavWorld::Attach, or the first enabled NavAgent) on a persistent object of its own.
//
// The mesh is built from the scene's static colliders (enabled, non-trigger, without a
// Rigidbody or CharacterMover above them, not under a NavAgent): a collider under a NavSurface
// takes the surface's area; otherwise it is walkable when its object's tag is one of
// `walkableTags` and an obstacle when not. Spheres and capsules count as their bounding boxes.
// Build() runs when a level has loaded; a scene whose mesh was never built builds it on its
// first navigation step (unless buildOnFirstStep is off).
//
// The crowd steps in this component's LateUpdate with the frame's scaled time (agents stand
// still while time is frozen): every Update of the frame has run, so destinations set there
// apply in the same frame; the agents' transforms are moved and turned right after. Attach the
// world before the level's objects are made so that its LateUpdate comes before theirs.
class NavWorld : public Component {
public:
    // The world of a scene, or none.
    static NavWorld* For(const Scene& scene);
    // The world of a scene, created when it has none.
    static NavWorld* Attach(Scene& scene);

    NavWorld();
    ~NavWorld() override;

    // Objects with these tags are walkable floor (unless a NavSurface says otherwise).
    std::vector<std::string> walkableTags{"Ground"};
    // Agents the crowd holds before it has to grow (it doubles when full).
    int crowdCapacity = 32;
    // Largest agent radius the crowd is tuned for.
    float maxAgentRadius = 1.f;
    // A mesh never built is built on the first navigation step. False when the scene's owner
    // builds it at a moment of its own (a build before then would be thrown away); an agent
    // that asks for a path or a place still has it built.
    bool buildOnFirstStep = true;

    NavMesh& Mesh() { return mesh; }
    const NavMesh& Mesh() const { return mesh; }
    NavMeshSettings& settings() { return mesh.settings; }

    // (Re)builds the mesh from the scene's static colliders and places every agent on it again
    // (agents keep their destinations). False when nothing walkable was found.
    bool Build();
    // Builds from the given boxes instead of the scene.
    bool Build(const std::vector<NavBuildSource>& sources);
    // The boxes the scene would be built from.
    void CollectSources(std::vector<NavBuildSource>& out) const;

    // Advances the crowd by `deltaTime` and moves the agents (LateUpdate does this every frame).
    void Step(float deltaTime);

    int AgentCount() const { return static_cast<int>(agents.size()); }
    // Mesh builds done so far (each costs a voxelisation of the whole scene).
    int BuildCount() const { return buildCount; }
    dtCrowd* Crowd() const { return crowd; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class NavAgent;

    void Bind(Scene& scene);
    void Unbind();
    void AddAgent(NavAgent& agent);
    void RemoveAgent(NavAgent& agent);
    // Puts an agent into the crowd at `position` (false when the crowd cannot take it).
    bool Place(NavAgent& agent, const Vec3& position);
    void Unplace(NavAgent& agent);
    // Moves the agent's transform to `position` and remembers it as put there by the crowd.
    void PutTransform(NavAgent& agent, const Vec3& position);
    // Re-creates the crowd with room for `capacity` agents and places every agent again, on its
    // way to where it was going.
    void ResetCrowd(int capacity);
    void EnsureBuilt();

    Scene* boundScene = nullptr;
    NavMesh mesh;
    dtCrowd* crowd = nullptr;
    int crowdSize = 0;
    std::vector<NavAgent*> agents;
    bool buildAttempted = false;
    int buildCount = 0;
};

}  // namespace engine
