#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/frame/ResourceType.h"

class ResourceBody;
class ResourcesStorage;

// The pool of resting bodies shown on the rooms' output shelves (a scene singleton).
class ResourcesBodyPool : public engine::Component {
public:
    static constexpr int InitialPerType = 5;

    ResourcesStorage* resourcesStorageSO = nullptr;

    void OnCreate() override;

    // The first body of the type that is not busy, or a new one; the caller configures it.
    ResourceBody* GetFreeBody(ResourceType resourceType);

    const std::vector<ResourceBody*>& Bodies() const { return resourceBodies; }

private:
    ResourceBody* Create(ResourceType resourceType);

    std::vector<ResourceBody*> resourceBodies;
};
