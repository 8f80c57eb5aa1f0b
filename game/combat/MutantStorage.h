#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/frame/MutantType.h"

// One mutant kind's template.
struct MutantTemplate {
    MutantType Type = MutantType::None;
    std::string Template;
};

// The catalogue of mutant templates, one per kind.
class MutantStorage : public engine::Component {
public:
    std::vector<MutantTemplate> mutants;

    // The first template of that kind, or none (null).
    const std::string* Get(MutantType type) const;
};
