#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), ownerScene(&scene) {}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transformComponent; t; t = t->parent()) {
        if (!t->gameObject().active)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value)
        return;
    active = value;
    ownerScene->SyncSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    components.push_back(std::move(component));
    ownerScene->Register(raw);
}

void GameObject::OnParentChanged() {
    ownerScene->SyncSubtree(*this);
}

}  // namespace engine
