#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class IObjectRender;

// The preview stage of the mutant panel: a camera that films one copy of a body for the card's
// picture. Showing a body replaces the copy on show.
class ObjectRenderer : public engine::Component {
public:
    // Set in the scene.
    engine::Transform* cameraTransform = nullptr;
    engine::Transform* contentTransform = nullptr;
    // The copy on show; none at first.
    IObjectRender* currencyObject = nullptr;

    // Puts the camera at `cameraOffset` (local), destroys the copy on show and places a fresh,
    // active copy of `object`'s scene object at the stage's origin, then configures the copy.
    // A null object only clears the stage.
    void SetObjectRenderer(engine::Vec3 cameraOffset, IObjectRender* object);

    // The scene object of the copy on show, none when the stage is empty.
    engine::GameObject* CurrentCopy() const { return copy.Get(); }

private:
    engine::GameObject* Copy(engine::GameObject& source);

    engine::Ref<engine::GameObject> copy;
};
