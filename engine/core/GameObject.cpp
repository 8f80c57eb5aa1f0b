#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), ownerScene(&scene) {}

void GameObject::RefreshActiveInTree() {
    const Transform* parent = transformComponent->parent();
    const bool value = active && (!parent || parent->gameObject().activeInTree);
    if (value == activeInTree)
        return;
    activeInTree = value;
    for (Transform* child : transformComponent->children)
        child->gameObject().RefreshActiveInTree();
}

void GameObject::SetActive(bool value) {
    if (active == value)
        return;
    active = value;
    RefreshActiveInTree();
    ownerScene->SyncSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    raw->ownerTransform = transformComponent;
    components.push_back(std::move(component));
    ownerScene->Register(raw);
}

void GameObject::OnParentChanged() {
    RefreshActiveInTree();
    ownerScene->SyncSubtree(*this);
}

}  // namespace engine
