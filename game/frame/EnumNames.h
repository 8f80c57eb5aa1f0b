#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

// Names of the shared enumerations. Each enumeration header specialises EnumNames<E> with the
// list of its values and their names, in value order; ToString and TryParse then work for it.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::entries;
};

// The name of a value ("Promo", "Game"), or "Unknown" for a value outside the list (a document
// written by a newer build may carry one).
template <NamedEnum E>
constexpr const char* ToString(E value) {
    for (const auto& [v, name] : EnumNames<E>::entries) {
        if (v == value)
            return name;
    }
    return "Unknown";
}

// Finds a value by its exact name; leaves `out` alone and returns false for an unknown name.
template <NamedEnum E>
constexpr bool TryParse(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::entries) {
        if (name == n) {
            out = v;
            return true;
        }
    }
    return false;
}

// True when the integer is one of the declared values.
template <NamedEnum E>
constexpr bool IsDefined(int32_t value) {
    for (const auto& entry : EnumNames<E>::entries) {
        if (static_cast<int32_t>(entry.first) == value)
            return true;
    }
    return false;
}

// All declared values, in value order.
template <NamedEnum E>
constexpr auto EnumValues() {
    constexpr auto& entries = EnumNames<E>::entries;
    std::array<E, entries.size()> values{};
    for (std::size_t i = 0; i < entries.size(); ++i)
        values[i] = entries[i].first;
    return values;
}
