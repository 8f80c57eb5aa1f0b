#pragma once

#include <string_view>

// The scene tags that trigger and collision handlers compare against.
class Tags {
public:
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view PickUp = "PickUp";
    static constexpr std::string_view Ground = "Ground";
    static constexpr std::string_view Props = "Props";
};
