#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class LevelStorage;

// Reads the worlds of content/levels.json:
//   { "worlds": [ { "WorldType": "World_01", "Icon": "world_01", "levels": ["Level_01_01", ...] } ]
//   }
// Refused (engine::JsonError naming the file and the JSON path): a world without levels, an
// unknown world, a level naming no template, a level template whose root holds no Level with a
// SpawnPoint. Both battle worlds must be present.
class LevelStorageLoader {
public:
    // levelTemplate(name) returns the template's JSON (null when there is no such template).
    using TemplateLookup = std::function<const nlohmann::ordered_json*(std::string_view)>;

    static void Load(const nlohmann::ordered_json& document, const std::string& file,
                     const TemplateLookup& levelTemplate, LevelStorage& out);
    static void LoadFile(const std::filesystem::path& file, const TemplateLookup& levelTemplate,
                         LevelStorage& out);
};
