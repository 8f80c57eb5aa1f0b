#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Room;

// Builds the hub's navigation mesh when the level is being prepared (the rooms have read their
// records and dropped into place by then). Afterwards, whenever one of `rooms` is built or a
// piece of one of its parts lands, the mesh is rebuilt once things have been still for
// `settleDelay` seconds (several pieces landing in a row cost one rebuild).
class HubNavigation : public engine::Component {
public:
    // Rooms whose building and parts change where minions can walk.
    std::vector<Room*> rooms;
    // Seconds of game time without a change before a rebuild.
    float settleDelay = 0.5f;

    // Builds (or rebuilds) the mesh from the scene; false when nothing walkable was found.
    bool Build();
    // The mesh was built at least once by this component.
    bool Built() const { return built; }
    // Builds done so far.
    int BuildCount() const { return builds; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void MarkChanged();

    bool built = false;
    bool pending = false;
    float sinceChange = 0.f;
    int builds = 0;
    engine::Subscriptions subscriptions;
};
