/*
 * Gives each kind of sound a fixed number and a text name. Code asks for a sound by its enum
 * value, while sounds.json spells the kind as text, such as "MainMelody", which the library loader
 * turns into a value with ReadEnum. The enum and the name table are separate lists kept in step by
 * hand, so a change to one needs the same change in the other.
 */
#pragma once

#include <cstdint>

#include "game/frame/EnumNames.h"

// Kinds of sound the sound service plays. MainMelody is the music and obeys the music switch;
// every other kind obeys the sound switch.
// The integer values are fixed for good: never renumber them.
enum class SoundType : int32_t {
    None = 0,
    ButtonClick = 1,
    // The music arrangements in sounds.json name clips of the first library entry of this kind, so
    // they cannot load without one.
    MainMelody = 2,
    CollectResource = 3,
    SpendResource = 4,
    Upgrade = 5,
    Building = 6,
    Mining = 7,
    // A press that is turned down (a price that cannot be paid).
    Refused = 8,
    Footstep = 9,
    ResourceCredited = 10,
    PaymentComplete = 11,
    DoorOpen = 12,
    PartOpen = 13,
    MinionHired = 14,
    ShelfFilled = 15,
    XpGained = 16,
    HeroLevelUp = 17,
    PropLift = 18,
    PropThrow = 19,
    PropHit = 20,
    RifleShot = 21,
    RifleReload = 22,
    BulletHit = 23,
    AngelStrike = 24,
    StormStrike = 25,
    WolverineStrike = 26,
    Death = 27,
    Thanks = 28,
    NeedMoreSlots = 29,
    LevelWon = 30,
    LevelLost = 31,
    // The numbers run without a gap from 0 to 33, so the next new kind takes 34 and needs its own
    // pair in the table below.
    PanelOpen = 32,
    PanelClose = 33,
};

template <>
struct EnumNames<SoundType> {
    // The array's length is deduced from the pairs, so the compiler does not report a kind left
    // out here. Each name is the enumerator's own spelling; changing one breaks content that uses
    // the old text.
    static constexpr std::array entries{
        std::pair{SoundType::None, "None"},
        std::pair{SoundType::ButtonClick, "ButtonClick"},
        std::pair{SoundType::MainMelody, "MainMelody"},
        std::pair{SoundType::CollectResource, "CollectResource"},
        std::pair{SoundType::SpendResource, "SpendResource"},
        std::pair{SoundType::Upgrade, "Upgrade"},
        std::pair{SoundType::Building, "Building"},
        std::pair{SoundType::Mining, "Mining"},
        std::pair{SoundType::Refused, "Refused"},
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
