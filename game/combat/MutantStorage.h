#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/frame/MutantType.h"

// One mutant kind's template and icon (a sprite name).
struct MutantTemplate {
    MutantType Type = MutantType::None;
    std::string Template;
    std::string Icon = {};
};

// The catalogue of mutant templates, one per kind.
class MutantStorage : public engine::Component {
public:
    std::vector<MutantTemplate> mutants;

    // The first template of that kind, or none (null).
    const std::string* Get(MutantType type) const;
    // The icon of that kind; empty when none is listed.
    const std::string& GetIcon(MutantType type) const;
};
