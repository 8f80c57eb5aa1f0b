#pragma once

#include <string>
#include <string_view>

#include "engine/storage/JsonReader.h"
#include "game/frame/EnumNames.h"

// An enumeration in content, given by name ("Speed") or by its integer value (1). `what` names
// the kind in the message ("unknown resource type \"Gold\"").
template <NamedEnum E>
E ReadEnum(const engine::JsonReader& node, std::string_view what = "value") {
    if (node.IsString()) {
        E value{};
        const std::string name = node.String();
        if (!TryParse(name, value)) node.Fail("unknown " + std::string(what) + " \"" + name + "\"");
        return value;
    }
    const int32_t value = node.Int();
    if (!IsDefined<E>(value)) node.Fail("unknown " + std::string(what) + " " + std::to_string(value));
    return static_cast<E>(value);
}
