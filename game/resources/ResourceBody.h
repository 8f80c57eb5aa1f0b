#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/frame/ResourceType.h"

namespace engine {
class Transform;
}

// A unit of a resource resting on a slot (a room's output shelf); pooled.
class ResourceBody : public engine::Component {
public:
    ::ResourceType ResourceType = ::ResourceType::Money;
    bool IsBusy = false;
    // The parent it was created under (the pool); Reserve returns it there.
    engine::Transform* saveParent = nullptr;

    void OnCreate() override;

    // Shows it at a world position and Euler rotation, attached to parent.
    void Config(engine::Vec3 position, engine::Vec3 rotation, engine::Transform* parent);
    void Reserve();
};
