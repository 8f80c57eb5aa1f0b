#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

class PlayerData;
class PlayerStorage;

// The save points a desktop player expects on top of the game's own (pause, quit, disable,
// destroy): every Interval seconds of play, and right after a purchase (a room, a part, an
// upgrade, a minion, a hero property or a mutant bought on its panel) and a level's end. Each of
// them writes only when the record's document differs from the last one written.
class SaveScheduler {
public:
    static constexpr double Interval = 30.0;

    explicit SaveScheduler(PlayerStorage& storage);
    SaveScheduler(const SaveScheduler&) = delete;
    SaveScheduler& operator=(const SaveScheduler&) = delete;

    // After every frame, with the seconds of play it took (0 while the application is paused).
    void AfterFrame(double played);
    // Why the save being written now was made: "periodic", "purchase", "level-end"; null for
    // the game's own save points.
    const char* Reason() const { return reason; }
    int SavesWritten() const { return written; }

private:
    void SaveIfChanged(const char* why);
    // Grows with every purchase and every won level; new entries of the record count 0.
    static int64_t PurchaseCount(const PlayerData& data);

    PlayerStorage& storage;
    engine::Subscriptions subscriptions;
    std::string lastWritten;
    double sincePeriodic = 0;
    int64_t purchases = -1;  // -1: no record seen yet
    bool levelEnded = false;
    const char* reason = nullptr;
    int written = 0;
};
