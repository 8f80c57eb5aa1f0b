#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Kinds of sound the sound service plays. MainMelody is the music and obeys the music switch;
// every other kind obeys the sound switch.
// The integer values are fixed for good: never renumber them.
enum class SoundType : int32_t {
    None = 0,
    ButtonClick = 1,
    MainMelody = 2,
    CollectResource = 3,
    SpendResource = 4,
    Upgrade = 5,
    Building = 6,
    Mining = 7,
    Footstep = 8,
    ResourceCredited = 9,
    PaymentComplete = 10,
    DoorOpen = 11,
    PartOpen = 12,
    MinionHired = 13,
    ShelfFilled = 14,
    XpGained = 15,
    HeroLevelUp = 16,
    PropLift = 17,
    PropThrow = 18,
    PropHit = 19,
    RifleShot = 20,
    RifleReload = 21,
    BulletHit = 22,
    AngelStrike = 23,
    StormStrike = 24,
    WolverineStrike = 25,
    Death = 26,
    Thanks = 27,
    NeedMoreSlots = 28,
    LevelWon = 29,
    LevelLost = 30,
    PanelOpen = 31,
    PanelClose = 32,
};

template <>
struct EnumNames<SoundType> {
    static constexpr std::array entries{
        std::pair{SoundType::None, "None"},
        std::pair{SoundType::ButtonClick, "ButtonClick"},
        std::pair{SoundType::MainMelody, "MainMelody"},
        std::pair{SoundType::CollectResource, "CollectResource"},
        std::pair{SoundType::SpendResource, "SpendResource"},
        std::pair{SoundType::Upgrade, "Upgrade"},
        std::pair{SoundType::Building, "Building"},
        std::pair{SoundType::Mining, "Mining"},
        std::pair{SoundType::Footstep, "Footstep"},
        std::pair{SoundType::ResourceCredited, "ResourceCredited"},
        std::pair{SoundType::PaymentComplete, "PaymentComplete"},
        std::pair{SoundType::DoorOpen, "DoorOpen"},
        std::pair{SoundType::PartOpen, "PartOpen"},
        std::pair{SoundType::MinionHired, "MinionHired"},
        std::pair{SoundType::ShelfFilled, "ShelfFilled"},
        std::pair{SoundType::XpGained, "XpGained"},
        std::pair{SoundType::HeroLevelUp, "HeroLevelUp"},
        std::pair{SoundType::PropLift, "PropLift"},
        std::pair{SoundType::PropThrow, "PropThrow"},
        std::pair{SoundType::PropHit, "PropHit"},
        std::pair{SoundType::RifleShot, "RifleShot"},
        std::pair{SoundType::RifleReload, "RifleReload"},
        std::pair{SoundType::BulletHit, "BulletHit"},
        std::pair{SoundType::AngelStrike, "AngelStrike"},
        std::pair{SoundType::StormStrike, "StormStrike"},
        std::pair{SoundType::WolverineStrike, "WolverineStrike"},
        std::pair{SoundType::Death, "Death"},
        std::pair{SoundType::Thanks, "Thanks"},
        std::pair{SoundType::NeedMoreSlots, "NeedMoreSlots"},
        std::pair{SoundType::LevelWon, "LevelWon"},
        std::pair{SoundType::LevelLost, "LevelLost"},
        std::pair{SoundType::PanelOpen, "PanelOpen"},
        std::pair{SoundType::PanelClose, "PanelClose"},
    };
};
