#pragma once

#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/frame/MutantType.h"

class ContentLoader;

// Refuses combat content the game could not run: a mutant catalogue without a template for
// one of the three kinds, mutant or soldier looks that miss a level up to the highest mutant
// level or the Red and Dead looks, and a mutant (in a level or anywhere else) whose kind has no
// template in the catalogue (once recruited it could neither fight as an ally nor train), and a
// person's health (HeroStats) without the game storage that colours its damage numbers.
class CombatContentCheck {
public:
    // Every scene and template file of the content.
    static void Check(const ContentLoader& loader);
    // One object (with its children); throws engine::JsonError naming `file` and the JSON path.
    static void CheckObject(const nlohmann::json& object, const std::string& file,
                            const std::string& path);
    // The kinds the mutant catalogues of one object (with its children) hold templates for.
    static void CollectCatalogue(const nlohmann::json& object, std::set<MutantType>& kinds);
    // Every mutant component of one object (with its children) names a kind of `catalogue`. A
    // mutant built from a template without a "Type" of its own keeps the template's kind, which
    // is checked where the template is defined.
    static void CheckMutantKinds(const nlohmann::json& object, const std::string& file,
                                 const std::string& path, const std::set<MutantType>& catalogue);
};
