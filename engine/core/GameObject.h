#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named object of the scene: a transform, components, a tag and an active flag.
class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene& scene() const { return *ownerScene; }
    Transform& transform() const { return *transformComponent; }

    bool activeSelf() const { return active; }
    // Active, and every parent too.
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool value);
    bool CompareTag(std::string_view other) const { return tag == other; }

    // Survives loading another scene.
    void DontDestroyOnLoad() { persistent = true; }
    bool IsPersistent() const { return persistent; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }

    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        return out;
    }

    // Depth first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : transform().Children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        for (Transform* child : transform().Children()) {
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = transformComponent; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>())
                return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    // Recomputes activeInTree here and below, stopping where it does not change (the subtree
    // below such an object is already right). Runs no hook, so the tree holds still meanwhile.
    // Returns whether this object's value changed.
    bool RefreshActiveInTree();
    // Runs OnEnable / OnDisable for components whose effective state changed.
    void RefreshActiveState(bool wasActive);

    Scene* ownerScene;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    bool active = true;
    // activeInHierarchy, kept up to date whenever an active flag or a parent changes, so that
    // the per-frame checks do not walk the parents.
    bool activeInTree = true;
    bool persistent = false;
};

}  // namespace engine
