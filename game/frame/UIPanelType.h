/*
 * Numbers the panels for switching requests and pairs each number with its name.
 */
#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Panel identifiers for panel switching.
// The integer values are fixed for good: never renumber them.
enum class UIPanelType : int32_t {
    // The start value of UIController::CurrencyPanelType; it is no dialog, so going from None to
    // Promo plays no sound.
    None = 0,
    Promo = 1,
    Game = 2,
    Store = 3,
    ChangeLocation = 4,
    Film = 5,
    SelectGender = 6,
    Quest = 7,
    FillResources = 8,
    RewardedResources = 9,
    SelectSeed = 10,
    ToolReward = 11,
    Creo = 12,
    BattlePopUp = 13,
    LevelResult = 14,
    UpgradeMutants = 15,
    Settings = 16,
};

// The array takes its length from the list, so a new enumerator left out here causes no compile
// error in this table. Add its pair together with the enumerator.
template <>
struct EnumNames<UIPanelType> {
    static constexpr std::array entries{
        std::pair{UIPanelType::None, "None"},
        std::pair{UIPanelType::Promo, "Promo"},
        std::pair{UIPanelType::Game, "Game"},
        std::pair{UIPanelType::Store, "Store"},
        std::pair{UIPanelType::ChangeLocation, "ChangeLocation"},
        std::pair{UIPanelType::Film, "Film"},
        std::pair{UIPanelType::SelectGender, "SelectGender"},
        std::pair{UIPanelType::Quest, "Quest"},
        std::pair{UIPanelType::FillResources, "FillResources"},
        std::pair{UIPanelType::RewardedResources, "RewardedResources"},
        std::pair{UIPanelType::SelectSeed, "SelectSeed"},
        std::pair{UIPanelType::ToolReward, "ToolReward"},
        std::pair{UIPanelType::Creo, "Creo"},
        std::pair{UIPanelType::BattlePopUp, "BattlePopUp"},
        std::pair{UIPanelType::LevelResult, "LevelResult"},
        std::pair{UIPanelType::UpgradeMutants, "UpgradeMutants"},
        std::pair{UIPanelType::Settings, "Settings"},
    };
};
