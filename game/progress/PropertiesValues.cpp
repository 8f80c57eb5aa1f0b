/*
 * Keeps upgrade levels in a list searched linearly, where the first entry of a type wins for both
 * reading and writing. The constructor fills the empty list through AddMissingTypes, which can
 * also complete a partly filled list later.
 */
#include "game/progress/PropertiesValues.h"

PropertiesValues::PropertiesValues() {
    AddMissingTypes();
}

int32_t PropertiesValues::GetPropertyLevel(PropertyType type) const {
    for (const auto& value : propertyValues) {
        if (value->PropertyType == type)
            return value->Level;
    }
    return 1;
}

void PropertiesValues::UpgradeProperty(PropertyType type, int32_t level) {
    for (auto& value : propertyValues) {
        if (value->PropertyType == type) {
            value->Level = level;
            return;
        }
    }
    propertyValues.push_back(std::make_unique<PropertyValue>(type, level));
}

std::vector<PropertyType> PropertiesValues::AddMissingTypes() {
    std::vector<PropertyType> added;
    for (PropertyType type : EnumValues<PropertyType>()) {
        bool present = false;
        for (const auto& value : propertyValues)
            present = present || value->PropertyType == type;
        if (!present) {
            // Appending leaves existing levels and their order alone; a second call in a row adds
            // nothing and returns an empty list.
            propertyValues.push_back(std::make_unique<PropertyValue>(type, 1));
            added.push_back(type);
        }
    }
    return added;
}
