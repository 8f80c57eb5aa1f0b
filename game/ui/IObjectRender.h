#pragma once

namespace engine {
class GameObject;
}

// A body that the preview can show.
class IObjectRender {
public:
    virtual ~IObjectRender() = default;
    virtual engine::GameObject* Object() = 0;
    virtual void Config() = 0;
};
