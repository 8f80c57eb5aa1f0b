#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

class ContentLoader;

// Refuses combat content the game could not run: a mutant catalogue without a template for
// one of the three kinds, and mutant or soldier looks that miss a level up to the highest
// mutant level or the Red and Dead looks.
class CombatContentCheck {
public:
    // Every scene and template file of the content.
    static void Check(const ContentLoader& loader);
    // One object (with its children); throws engine::JsonError naming `file` and the JSON path.
    static void CheckObject(const nlohmann::json& object, const std::string& file,
                            const std::string& path);
};
