#pragma once

#include <string>
#include <vector>

#include "game/frame/ResourceType.h"

// How one resource type looks in the game: its icon and the templates of a flying token, a
// resting body and a ground pick-up.
struct Resource {
    ::ResourceType ResourceType = ::ResourceType::Money;
    // Sprite name.
    std::string Icon;
    std::string ResourceMoverTemplate;
    std::string ResourceBodyTemplate;
    std::string PickUpResourceTemplate;
};

// The catalogue entries in content order.
class PrestResources {
public:
    std::vector<Resource> resources;

    // The first entry of that type, or null.
    const Resource* GetResource(ResourceType resourceType) const;
    const std::vector<Resource>& ResourcesList() const { return resources; }
};

// The resource catalogue (configuration asset, "$ResourceCatalogue" in content).
class ResourcesStorage {
public:
    PrestResources Resources;
};
