#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// The object a character holds; Hand means no tool. Tools refers to it as Tools::ToolType.
// The integer values are fixed for good: never renumber them.
enum class ToolType : int32_t {
    Hand = 0,
    LaboratoryCup = 1,
    Xbook = 2,
    Xped = 3,
    LaboratoryFlask = 4,
    XPhone = 5,
};

template <>
struct EnumNames<ToolType> {
    static constexpr std::array entries{
        std::pair{ToolType::Hand, "Hand"},
        std::pair{ToolType::LaboratoryCup, "LaboratoryCup"},
        std::pair{ToolType::Xbook, "Xbook"},
        std::pair{ToolType::Xped, "Xped"},
        std::pair{ToolType::LaboratoryFlask, "LaboratoryFlask"},
        std::pair{ToolType::XPhone, "XPhone"},
    };
};
