#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "game/scene/ComponentRegistry.h"

// One component of a described object: its type and its compiled field values, in the type's
// field order.
struct ComponentDescription {
    const ComponentType* type = nullptr;
    std::vector<std::pair<std::size_t, FieldSetter>> fields;

    // Sets or replaces field values (a template use changing the template's component).
    void Merge(std::vector<std::pair<std::size_t, FieldSetter>> overrides);
};

// An object as validated content describes it, with every template use already expanded.
struct ObjectDescription {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    std::optional<engine::Vec3> position;
    std::optional<engine::Quat> rotation;
    std::optional<engine::Vec3> scale;
    std::vector<ComponentDescription> components;
    std::vector<ObjectDescription> children;

    const ObjectDescription* FindChild(const std::string& childName) const;
    // This object and all below it.
    std::size_t Count() const;
};
