#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/PropertyType.h"

// The bought upgrade level of one hero property.
class PropertyValue {
public:
    PropertyValue() = default;
    PropertyValue(::PropertyType type, int32_t level) : PropertyType(type), Level(level) {}

    ::PropertyType PropertyType = ::PropertyType::Force;
    int32_t Level = 1;
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};

// The bought levels of the hero's properties. A new record has one entry per property type, in
// value order, each at level 1.
class PropertiesValues {
public:
    PropertiesValues();

    std::vector<std::unique_ptr<PropertyValue>> propertyValues;

    // Level of the first entry of that type (1 if a damaged record lacks it).
    int32_t GetPropertyLevel(PropertyType type) const;
    // Sets the level of that entry (an absolute level), adding the entry if it is missing.
    void UpgradeProperty(PropertyType type, int32_t level);
    // Appends a level-1 entry for every property type without one; returns the types added.
    std::vector<PropertyType> AddMissingTypes();
    // Members this build does not know, as read ("name":value,...): written back after the
    // known ones, so that a newer build's data survives.
    std::string unknownMembers;
};
