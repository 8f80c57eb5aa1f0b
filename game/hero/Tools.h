#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/frame/ToolType.h"

class ToolSet;

// Holds at most one visible tool out of its tool models.
class Tools : public engine::Component {
public:
    std::vector<ToolSet*> toolSets;
    // The tool shown; Hand when none.
    ToolType CurrencyToolType = ToolType::Hand;

    // Hides every model and shows the first of that type; returns it, or none (then Hand).
    ToolSet* ChangeTools(ToolType type);
};
