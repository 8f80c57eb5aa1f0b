#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// The laboratory hub.
class Hub : public engine::Component {
public:
    // Where the hero is placed in the hub.
    engine::Transform* HeroSpawnPoint = nullptr;
};
