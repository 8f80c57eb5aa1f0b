#pragma once

#include "engine/core/Component.h"
#include "game/frame/ToolType.h"

// A tool model that a tool holder can show.
class ToolSet : public engine::Component {
public:
    ToolType HeroToolType = ToolType::Hand;
};
