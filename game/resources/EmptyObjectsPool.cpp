/*
 * Keeps a growing list of empty child objects; each entry is allocated on its own, so pointers
 * handed out survive the list's growth.
 */
#include "game/resources/EmptyObjectsPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

void EmptyObject::SetBusy(bool busy) {
    IsBusy = busy;
    if (Object)
        Object->gameObject().SetActive(busy);
}

void EmptyObjectsPool::OnCreate() {
    InitPool();
}

void EmptyObjectsPool::InitPool() {
    for (int i = 0; i < poolSize; ++i)
        Create();
}

EmptyObject* EmptyObjectsPool::GetFreeEmptyObject() {
    // Two calls without SetBusy(true) in between can return the same object.
    return engine::FirstFree(objectsPool, [this] { return Create(); });
}

EmptyObject* EmptyObjectsPool::Create() {
    engine::GameObject* go = scene().CreateGameObject("empty-temp", &transform());
    auto object = std::make_unique<EmptyObject>();
    object->Object = &go->transform();
    // Also switches the new scene object off, to match the flag.
    object->SetBusy(false);
    objectsPool.push_back(std::move(object));
    return objectsPool.back().get();
}
