#include "game/scene/ComponentRegistry.h"

#include <cstdio>

#include <algorithm>

#include <nlohmann/json.hpp>

void ComponentRegistry::CheckNewName(const std::string& name) const {
    if (name.empty())
        throw std::logic_error("a component type needs a name");
    if (name == "Transform") {
        throw std::logic_error(
            "the transform is set through an object's position, rotation and scale");
    }
    if (FindComponent(name))
        throw std::logic_error("component type registered twice: " + name);
}

void ComponentRegistry::AfterLoad(std::function<void(const ContentLoader&)> check) {
    loadChecks.push_back(std::move(check));
}

const ComponentType* ComponentRegistry::FindComponent(std::string_view name) const {
    for (const auto& type : components) {
        if (type->name == name)
            return type.get();
    }
    return nullptr;
}

const RecordType* ComponentRegistry::FindRecord(std::type_index type) const {
    auto it = records.find(type);
    return it == records.end() ? nullptr : it->second.get();
}

const ContentValues::EnumList* ComponentRegistry::FindEnum(std::type_index type) const {
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

const AssetEntry* ComponentRegistry::FindAssetEntry(std::string_view name) const {
    for (const AssetEntry& entry : assets) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& type : components)
        names.push_back(type->name);
    return names;
}

std::vector<std::pair<std::size_t, FieldSetter>> ComponentRegistry::CompileFields(
    const TypeInfo& type, const engine::JsonReader& object, CompileContext& context,
    std::string_view skip, std::string_view kind) const {
    std::vector<std::pair<std::size_t, FieldSetter>> out;
    for (auto it = object.Node().begin(); it != object.Node().end(); ++it) {
        const std::string& key = it.key();
        if (!skip.empty() && key == skip)
            continue;
        engine::JsonReader value = object[key];
        const FieldInfo* field = type.FindField(key);
        if (!field) {
            value.Fail("unknown field \"" + key + "\" of " + std::string(kind) + " " + type.name);
        }
        out.emplace_back(field->order, field->compile(value, context));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

namespace content_detail {

std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace content_detail
