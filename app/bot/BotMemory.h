#pragma once

// What a person playing remembers between one look round and the next, shared by the planners
// and the panel driver.
struct BotMemory {
    double lastBattle = -1e9;
    double lastStore = -1e9;
    double lastMutantPanel = -1e9;
    int cheapestUpgrade = -1;         // the cheapest store price seen at the last visit
    int cheapestFightUpgrade = -1;    // the same for Force and Health
    int lossStreak = 0;               // battles lost since the last win or store purchase
    bool paidHubSinceUpgrade = true;  // money went to the hub since the last such purchase
    int moneyReserve = 0;             // what the cheapest advertised money purchase still needs
    int dnaReserve = 0;               // the same in DNA

    // Two battles lost in a row: the hero needs to get stronger before the next room (turn
    // about with the hub, so that the rooms and minions still come).
    bool Stalled() const { return lossStreak >= 2 && paidHubSinceUpgrade; }
};
