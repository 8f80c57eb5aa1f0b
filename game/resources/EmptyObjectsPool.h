#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// A pooled empty scene object, active exactly while busy.
struct EmptyObject {
    bool IsBusy = false;
    engine::Transform* Object = nullptr;

    void SetBusy(bool busy);
};

// A pool of empty scene objects ("empty-temp") for whoever needs a transient transform.
class EmptyObjectsPool : public engine::Component {
public:
    int poolSize = 10;

    void OnCreate() override;
    // Creates poolSize more objects.
    void InitPool();
    // The first object that is not busy, or a new one. Not marked busy: call SetBusy(true).
    EmptyObject* GetFreeEmptyObject();

    const std::vector<std::unique_ptr<EmptyObject>>& Objects() const { return objectsPool; }

private:
    EmptyObject* Create();

    std::vector<std::unique_ptr<EmptyObject>> objectsPool;
};
