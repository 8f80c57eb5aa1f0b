/*
 * Keeps resting bodies for reuse. Creation stocks the list for each type, and a request scans it
 * for an idle match before instantiating another. Both paths share one routine, which needs a
 * filled catalogue to find the template.
 */
#include "game/resources/ResourcesBodyPool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/resources/ResourceBody.h"
#include "game/resources/ResourcesStorage.h"

void ResourcesBodyPool::OnCreate() {
    // With two types this reserves 2 * 5 * 2 = 20 places for 10 initial bodies.
    resourceBodies.reserve(EnumNames<ResourceType>::entries.size() * InitialPerType * 2);
    for (const auto& [type, name] : EnumNames<ResourceType>::entries) {
        (void)name;
        for (int i = 0; i < InitialPerType; ++i)
            Create(type);
    }
}

ResourceBody* ResourcesBodyPool::GetFreeBody(ResourceType resourceType) {
    for (ResourceBody* body : resourceBodies) {
        if (!body->IsBusy && body->ResourceType == resourceType)
            return body;
    }
    // Null when creation fails, so callers must check.
    return Create(resourceType);
}

ResourceBody* ResourcesBodyPool::Create(ResourceType resourceType) {
    const Resource* entry =
        resourcesStorageSO ? resourcesStorageSO->Resources.GetResource(resourceType) : nullptr;
    if (!entry) {
        engine::Log::Error(std::string("ResourcesBodyPool: no catalogue entry for ") +
                           ToString(resourceType));
        return nullptr;
    }
    engine::GameObject* go =
        scene().Instantiate(entry->ResourceBodyTemplate, &transform(), transform().position());
    ResourceBody* body = go ? go->GetComponent<ResourceBody>() : nullptr;
    // A body of another type would not match the request that made it, so the whole instance is
    // destroyed and stays out of the list.
    if (!body || body->ResourceType != resourceType) {
        engine::Log::Error("ResourcesBodyPool: template \"" + entry->ResourceBodyTemplate +
                           "\" has no ResourceBody of type " + ToString(resourceType));
        if (go)
            scene().Destroy(go);
        return nullptr;
    }
    resourceBodies.push_back(body);
    body->Reserve();
    return body;
}
