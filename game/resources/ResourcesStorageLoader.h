#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class ResourcesStorage;

// Reads the resource catalogue (content/resources.json):
//   { "resources": [ { "ResourceType": "Money", "Icon": "...", "ResourceMoverTemplate": "...",
//                      "ResourceBodyTemplate": "...", "PickUpResourceTemplate": "..." }, ... ] }
// Bad content is refused with an engine::JsonError naming the file and the JSON path: a missing,
// mistyped or unknown member, an unknown resource type, an empty template name, a second entry
// for a type, or a resource type without an entry (every consumer relies on finding one).
class ResourcesStorageLoader {
public:
    static void LoadFile(const std::filesystem::path& file, ResourcesStorage& out);
    static void LoadJson(const nlohmann::ordered_json& document, std::string_view file,
                         ResourcesStorage& out);

    // After the templates are known: every template the catalogue names must exist, so that a
    // pool growing during play can never fail. Throws engine::JsonError at the entry's member.
    static void ValidateTemplates(const ResourcesStorage& storage, std::string_view file,
                                  const std::function<bool(std::string_view)>& hasTemplate);
};
