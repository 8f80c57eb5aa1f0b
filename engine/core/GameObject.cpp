/*
 * Keeps the cached active state of objects right and attaches components. SetActive and
 * OnParentChanged share one path: RefreshActiveInTree first settles the flags of the whole
 * subtree, then the scene's SyncChanged runs the enable and disable hooks, so a hook starts from
 * finished values.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), ownerScene(&scene) {}

bool GameObject::RefreshActiveInTree() {
    const Transform* parent = transformComponent->parent();
    // Reads only the direct parent's cached value, which must already be right. An active object
    // under an inactive parent gets false here.
    const bool value = active && (!parent || parent->gameObject().activeInTree);
    if (value == activeInTree)
        return false;
    activeInTree = value;
    // Below, every parent is an object just refreshed, so its value is handed down rather than
    // read back through the child's parent.
    auto refreshChildren = [](auto& self, const GameObject& go, bool parentActive) -> void {
        for (Transform* child : go.transformComponent->children) {
            GameObject& c = child->gameObject();
            const bool childValue = c.active && parentActive;
            if (childValue == c.activeInTree)
                continue;  // and so is everything below it
            c.activeInTree = childValue;
            self(self, c, childValue);
        }
    };
    refreshChildren(refreshChildren, *this, value);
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
    // Register may run OnCreate at once, so the owner, transform and list entry must be in place
    // first.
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
