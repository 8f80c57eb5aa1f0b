#pragma once

#include <vector>

#include "app/bot/Goal.h"

// One look round: every goal in sight is weighed (its priority less the walk to it, more for the
// job already under way), and the best is kept. Targets cooling down are passed over.
class GoalChoice {
public:
    // How much a metre of walking weighs against a goal's priority.
    static constexpr float kDistanceWeight = 0.35f;
    // Bonus that keeps the player on the job it is doing.
    static constexpr float kStickiness = 12.f;

    GoalChoice(const Goal& current, engine::Vec3 from, const std::vector<Cooldown>& cooldowns,
               double now)
        : current(current), from(from), cooldowns(cooldowns), now(now) {}

    void Consider(BotJob job, engine::Vec3 at, float reach, float priority,
                  const engine::Object* what);
    const Goal& Best() const { return best; }
    bool Empty() const { return best.job == BotJob::None; }

private:
    bool Cooling(const engine::Object* what) const;

    const Goal& current;
    engine::Vec3 from;
    const std::vector<Cooldown>& cooldowns;
    double now;
    Goal best;
};
