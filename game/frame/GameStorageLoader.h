#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Curve.h"

class GameStorage;

// Reads the game configuration (content/balance.json) into a GameStorage. Bad content is refused
// with an engine::JsonError whose message names the file and the JSON path: a missing or
// mistyped member, an unknown member (a typo would otherwise pass unnoticed), a curve without
// keys or with keys out of order, a property set missing for Force, Speed, Health or Level, or a
// Level curve that gives an XP requirement below 1 at any hero level.
//
// The Level curve is checked at every integer time from 2 (the requirement of a level-1 hero) to
// the first integer at or after its last key. Past the last key the curve holds its last value,
// and that is among the times checked, so every level a hero can ever reach is covered.
class GameStorageLoader {
public:
    static void LoadFile(const std::filesystem::path& file, GameStorage& out);
    static void LoadJson(const nlohmann::ordered_json& document, std::string_view file,
                         GameStorage& out);

    // Throws JsonError (file, path) when the curve asks for less than 1 XP at a reachable level.
    static void CheckLevelCurve(const engine::Curve& curve, std::string_view file,
                                std::string_view path);
};
