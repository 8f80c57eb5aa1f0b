/*
 * Merges overriding field values into a component's description, and searches and counts the tree
 * of described objects.
 */
#include "game/scene/ObjectDescription.h"

#include <algorithm>

void ComponentDescription::Merge(std::vector<std::pair<std::size_t, FieldSetter>> overrides) {
    for (auto& entry : overrides) {
        // Relies on fields being sorted by order and keeps them so: with orders 1 and 4 present,
        // an override for 4 replaces, one for 2 goes between.
        auto at =
            std::lower_bound(fields.begin(), fields.end(), entry.first,
                             [](const auto& f, std::size_t order) { return f.first < order; });
        if (at != fields.end() && at->first == entry.first) {
            at->second = std::move(entry.second);
        } else {
            fields.insert(at, std::move(entry));
        }
    }
}

const ObjectDescription* ObjectDescription::FindChild(const std::string& childName) const {
    for (const ObjectDescription& child : children) {
        // Looks at direct children only; among equal names the first wins.
        if (child.name == childName)
            return &child;
    }
    return nullptr;
}

std::size_t ObjectDescription::Count() const {
    std::size_t count = 1;
    for (const ObjectDescription& child : children)
        count += child.Count();
    return count;
}
