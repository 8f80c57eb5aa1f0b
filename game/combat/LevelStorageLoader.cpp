/*
 * Turns the worlds document into the list that LevelStorage plays from, refusing bad content on
 * the way. LoadFile parses the file and passes the document to Load, which reads each world, asks
 * the lookup for every level's template and inspects that template's root before accepting the
 * name. The pairs gather in a local list that replaces the storage's own only after the last
 * check, so a refused document leaves the storage as it was.
 */
#include "game/combat/LevelStorageLoader.h"

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "game/combat/LevelStorage.h"

namespace {

// The root of a level template must hold a Level whose SpawnPoint names an object.
bool HasSpawnPoint(const nlohmann::ordered_json& root) {
    auto components = root.find("components");
    if (components == root.end() || !components->is_array())
        return false;
    for (const auto& component : *components) {
        if (!component.is_object() || component.value("type", "") != "Level")
            continue;
        // The first Level component decides: when its SpawnPoint is missing, not a string or
        // empty, no later component is tried.
        auto spawn = component.find("SpawnPoint");
        return spawn != component.end() && spawn->is_string() && !spawn->get<std::string>().empty();
    }
    return false;
}

}  // namespace

void LevelStorageLoader::Load(const nlohmann::ordered_json& document, const std::string& file,
                              const TemplateLookup& levelTemplate, LevelStorage& out) {
    const engine::JsonReader root(document, file);
    root.ExpectObject();
    root.ExpectOnly({"worlds"});
    const engine::JsonReader worlds = root["worlds"];
    worlds.ExpectArray();
    std::vector<WorldPair> pairs;
    for (std::size_t i = 0; i < worlds.Size(); ++i) {
        const engine::JsonReader world = worlds.At(i);
        world.ExpectObject();
        world.ExpectOnly({"WorldType", "Icon", "levels"});
        WorldPair pair;
        const engine::JsonReader type = world["WorldType"];
        // Hub is a valid world name but not a battle world, so it is refused together with names
        // that do not parse.
        if (!TryParse(type.String(), pair.WorldType) || pair.WorldType == WorldType::Hub)
            throw engine::JsonError(file, type.Path(), "not a battle world: " + type.String());
        // LevelStorage::Find returns the first pair of a world, so the levels of a second entry
        // could not be reached.
        for (const WorldPair& earlier : pairs) {
            if (earlier.WorldType == pair.WorldType)
                throw engine::JsonError(file, type.Path(), "a second entry for " + type.String());
        }
        pair.Icon = world.String("Icon", "");
        const engine::JsonReader levels = world["levels"];
        levels.ExpectArray();
        if (levels.Size() == 0)
            throw engine::JsonError(file, levels.Path(), "a world needs at least one level");
        for (std::size_t l = 0; l < levels.Size(); ++l) {
            const engine::JsonReader level = levels.At(l);
            const std::string name = level.String();
            const nlohmann::ordered_json* description = levelTemplate(name);
            if (!description)
                throw engine::JsonError(file, level.Path(), "no template named \"" + name + "\"");
            if (!HasSpawnPoint(*description)) {
                throw engine::JsonError(
                    file, level.Path(),
                    "the level \"" + name + "\" has no Level with a SpawnPoint");
            }
            // Document order is playing order: the first name pushed is level 1.
            pair.levels.push_back(name);
        }
        pairs.push_back(std::move(pair));
    }
    // LevelStorage::GetNextWorld alternates between these two worlds, so both must be present; the
    // loop above has already made sure that each entry has a level.
    for (WorldType world : {WorldType::World_01, WorldType::World_02}) {
        bool found = false;
        for (const WorldPair& pair : pairs)
            found = found || pair.WorldType == world;
        if (!found) {
            throw engine::JsonError(file, worlds.Path(),
                                    std::string("no levels for ") + ToString(world));
        }
    }
    out.worldPairs = std::move(pairs);
}

void LevelStorageLoader::LoadFile(const std::filesystem::path& file,
                                  const TemplateLookup& levelTemplate, LevelStorage& out) {
    const nlohmann::ordered_json document = engine::JsonReader::ParseFile(file);
    Load(document, file.generic_string(), levelTemplate, out);
}
