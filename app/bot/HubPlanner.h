#pragma once

#include "app/bot/BotMemory.h"
#include "app/bot/Goal.h"
#include "engine/math/Random.h"

class GameView;
class GoalChoice;

// The hub's side of the autoplay player: follows the tutorial, pays for what the hub advertises
// when it can afford it, gathers pick-ups, empties shelves, mines DNA, visits the store and the
// mutant panel when a purchase is worth it, and goes to battle now and then.
class HubPlanner {
public:
    // A new battle is sought this long after the last one (when nothing better is on).
    static constexpr float kBattleInterval = 75.f;

    HubPlanner(GameView& view, BotMemory& memory, engine::Random::Generator& random)
        : view(view), memory(memory), random(random) {}

    // Weighs everything in the hub worth doing at time `now`.
    void Plan(GoalChoice& choice, double now);
    // Whether the hub job `current` is over, after standing `stood` seconds at it.
    bool Done(const Goal& current, double stood, double now);
    // A new job begins (of any kind) at time `now`.
    void Begin(const Goal& goal, double now);

private:
    GameView& view;
    BotMemory& memory;
    engine::Random::Generator& random;
    double tutorialBlockedUntil = -1;
    engine::Vec3 tutorialBlockedAt{1e9f};
    int tutorialBlocks = 0;
    engine::Vec3 tutorialAt{0.f};
    int lastShownPrice = -1;
    double lastPriceChange = 0;
};
