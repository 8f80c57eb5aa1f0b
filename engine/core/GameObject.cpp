#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), ownerScene(&scene) {}

bool GameObject::RefreshActiveInTree() {
    const Transform* parent = transformComponent->parent();
    const bool value = active && (!parent || parent->gameObject().activeInTree);
    if (value == activeInTree)
        return false;
    activeInTree = value;
    for (Transform* child : transformComponent->children)
        child->gameObject().RefreshActiveInTree();
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value)
        return;
    active = value;
    const bool changed = RefreshActiveInTree();
    ownerScene->SyncChanged(*this, changed);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    raw->ownerTransform = transformComponent;
    components.push_back(std::move(component));
    ownerScene->Register(raw);
}

void GameObject::OnParentChanged() {
    const bool changed = RefreshActiveInTree();
    ownerScene->SyncChanged(*this, changed);
}

}  // namespace engine
