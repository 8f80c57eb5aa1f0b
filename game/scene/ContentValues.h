#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {
class JsonReader;
}

// Readers of the plain field values of content: every one checks the JSON type and shape and
// throws engine::JsonError at the offending value.
class ContentValues {
public:
    using EnumList = std::vector<std::pair<std::string, int32_t>>;

    static bool IsString(const engine::JsonReader& node);
    static bool IsNumber(const engine::JsonReader& node);

    // Any integer within [min, max].
    static int64_t ReadInteger(const engine::JsonReader& node, int64_t min, int64_t max);
    static engine::Vec2 ReadVec2(const engine::JsonReader& node);  // [x, y]
    static engine::Vec3 ReadVec3(const engine::JsonReader& node);  // [x, y, z]
    static engine::Vec4 ReadVec4(const engine::JsonReader& node);  // [x, y, z, w]
    // [r, g, b] or [r, g, b, a], each within 0..1.
    static engine::Color ReadColor(const engine::JsonReader& node);
    // Euler degrees [x, y, z].
    static engine::Quat ReadEuler(const engine::JsonReader& node);
    // [x, y, z] or one number for all three.
    static engine::Vec3 ReadScale(const engine::JsonReader& node);
    // An enumeration value by name ("Money") or by its integer value.
    static int32_t ReadEnum(const engine::JsonReader& node, const EnumList& names,
                            std::string_view typeName);
};
