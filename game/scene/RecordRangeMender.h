#pragma once

#include <cstdint>

class GameStorage;
class PlayerData;
namespace engine {
class Scene;
}

// Brings the values of a loaded record that no play can produce back to the nearest sound one:
// counts, money and experience at least 0; hero, property, room, mutant and minion levels
// between 1 and their end (a property's curve, a room's upgrade zone, the mutant cards, the
// room's crew); minions at most what a room holds. Each mend logs one warning naming the member
// by its path in the document.
class RecordRangeMender {
public:
    // Far beyond any hero the experience table lets grow in years of play; keeps the level's
    // arithmetic far from the limits of 32 bits.
    static constexpr int32_t MaxHeroLevel = 100000;

    // `scene` (may be null) gives the rooms' upgrade zones. Returns the number of values mended.
    static int Mend(PlayerData& data, const GameStorage& storage, const engine::Scene* scene);
};
