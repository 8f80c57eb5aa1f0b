/*
 * Converts JSON nodes into integers, vectors, colours, rotations and enum values, refusing a wrong
 * type or shape before a result is returned. The readers keep no state; the vector readers share
 * ExpectFloats, and ReadEuler and ReadScale build on ReadVec3. Failures go through
 * JsonReader::Fail, which throws, so the code after such a call handles accepted input only.
 */
#include "game/scene/ContentValues.h"

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"

using engine::JsonReader;

namespace {

// The array at out must have room for count floats. The shape text serves the error message only.
void ExpectFloats(const JsonReader& node, std::size_t count, const char* shape, float* out) {
    if (!node.IsArray() || node.Size() != count) {
        node.Fail(std::string("expected ") + shape + ", found " +
                  engine::DescribeJson(node.Node()));
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = node.At(i).Float();
}

}  // namespace

bool ContentValues::IsString(const JsonReader& node) {
    return node.Node().is_string();
}

bool ContentValues::IsNumber(const JsonReader& node) {
    return node.Node().is_number();
}

int64_t ContentValues::ReadInteger(const JsonReader& node, int64_t min, int64_t max) {
    const auto& value = node.Node();
    // A literal such as 5.0 is stored as a float and is refused here, although its value is whole.
    if (!value.is_number_integer())
        node.Fail("expected an integer, found " + engine::DescribeJson(value));
    bool fits;
    int64_t result = 0;
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        // Compared as unsigned, before the cast, so that a number above the int64_t range cannot
        // wrap to a negative one and pass. The test of max comes first because a negative max
        // would turn into a huge unsigned limit.
        fits = max >= 0 && v <= uint64_t(max);
        result = int64_t(v);
    } else {
        result = value.get<int64_t>();
        fits = result >= min && result <= max;
    }
    if (!fits) {
        node.Fail("integer " + value.dump() + " is outside " + std::to_string(min) + ".." +
                  std::to_string(max));
    }
    return result;
}

engine::Vec2 ContentValues::ReadVec2(const JsonReader& node) {
    float v[2];
    ExpectFloats(node, 2, "[x, y]", v);
    return {v[0], v[1]};
}

engine::Vec3 ContentValues::ReadVec3(const JsonReader& node) {
    float v[3];
    ExpectFloats(node, 3, "[x, y, z]", v);
    return {v[0], v[1], v[2]};
}

engine::Vec4 ContentValues::ReadVec4(const JsonReader& node) {
    float v[4];
    ExpectFloats(node, 4, "[x, y, z, w]", v);
    return {v[0], v[1], v[2], v[3]};
}

engine::Color ContentValues::ReadColor(const JsonReader& node) {
    // Alpha starts at 1, so [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
    float v[4] = {1.f, 1.f, 1.f, 1.f};
    bool shaped = node.IsArray() && (node.Size() == 3 || node.Size() == 4);
    if (!shaped)
        node.Fail("expected a colour [r, g, b, a], found " + engine::DescribeJson(node.Node()));
    for (std::size_t i = 0; i < node.Size(); ++i) {
        v[i] = node.At(i).Float();
        if (v[i] < 0.f || v[i] > 1.f)
            node.At(i).Fail("colour components must lie within 0..1");
    }
    return {v[0], v[1], v[2], v[3]};
}

engine::Quat ContentValues::ReadEuler(const JsonReader& node) {
    // ReadVec3 would refuse the same shapes; checking first makes the message speak of Euler
    // degrees.
    if (!node.IsArray() || node.Size() != 3) {
        node.Fail("expected Euler degrees [x, y, z], found " + engine::DescribeJson(node.Node()));
    }
    return engine::QuatFromEuler(ReadVec3(node));
}

engine::Vec3 ContentValues::ReadScale(const JsonReader& node) {
    if (IsNumber(node))
        return engine::Vec3(node.Float());
    return ReadVec3(node);
}

int32_t ContentValues::ReadEnum(const JsonReader& node, const EnumList& names,
                                std::string_view typeName) {
    // A string is matched as a name, exactly and case-sensitively, so "2" is not taken for the
    // value 2.
    if (IsString(node)) {
        std::string name = node.String();
        for (const auto& [n, v] : names) {
            if (n == name)
                return v;
        }
        node.Fail("unknown " + std::string(typeName) + " \"" + name + "\"");
    }
    if (!node.Node().is_number_integer()) {
        node.Fail("expected a " + std::string(typeName) + " name or value, found " +
                  engine::DescribeJson(node.Node()));
    }
    int32_t value = node.Int();
    // A number must equal a listed value; others are refused rather than passed on.
    for (const auto& entry : names) {
        if (entry.second == value)
            return value;
    }
    node.Fail("unknown " + std::string(typeName) + " value " + std::to_string(value));
}
