/*
 * Weighs the autoplay player's candidate jobs and keeps the one with the highest score. A planner
 * passes each candidate to Consider, which drops targets that are cooling down, takes off the walk
 * and favours the job under way; Best then holds the winner. The two free functions turn a job and
 * a position into trace text.
 */
#include "app/bot/GoalChoice.h"

#include <cmath>

#include "app/bot/NavWalker.h"

const char* BotJobName(BotJob job) {
    switch (job) {
        case BotJob::None:
            return "none";
        case BotJob::Tutorial:
            return "tutorial";
        case BotJob::Pay:
            return "pay";
        case BotJob::PickUp:
            return "pickUp";
        case BotJob::Shelf:
            return "shelf";
        case BotJob::Mine:
            return "mine";
        case BotJob::Terminal:
            return "terminal";
        case BotJob::Battle:
            return "battle";
        case BotJob::StartFight:
            return "startFight";
        case BotJob::Props:
            return "props";
        case BotJob::Fight:
            return "fight";
        case BotJob::Recruit:
            return "recruit";
        case BotJob::Wander:
            return "wander";
    }
    return "?";
}

std::string TracePlace(engine::Vec3 p) {
    // std::to_string writes six decimals, so the cut to six characters turns 12.34 into 12.300.
    auto r = [](float v) { return std::to_string(std::lround(v * 10.f) / 10.0).substr(0, 6); };
    std::string place = "[";
    place.append(r(p.x)).append(",").append(r(p.z)).append("]");
    return place;
}

void GoalChoice::Consider(BotJob kind, engine::Vec3 at, float reach, float priority,
                          const engine::Object* what) {
    if (Cooling(what))
        return;
    // Priority 80 at 10 m scores 76.5 and still beats priority 62 at the hero's feet.
    float score = priority - kDistanceWeight * NavWalker::Flat(from, at);
    if (what && what == current.what && kind == current.job) {
        // Walking off half-way through a purchase or the way into a battle wastes the trip.
        const bool committed = kind == BotJob::Battle || kind == BotJob::Terminal ||
                               kind == BotJob::Pay || kind == BotJob::Recruit ||
                               kind == BotJob::StartFight;
        // The plain bonus of 12 outweighs about 34 m of walking, the committed one of 36 about 103
        // m.
        score += committed ? 3.f * kStickiness : kStickiness;
    }
    // Strictly greater, so of equal scores the one considered first stays.
    if (score > best.score) {
        best.job = kind;
        best.at = at;
        best.reach = reach;
        best.score = score;
        best.what = what;
    }
}

bool GoalChoice::Cooling(const engine::Object* what) const {
    // Goals without a target, such as wandering, never cool down.
    if (!what)
        return false;
    for (const Cooldown& c : cooldowns) {
        if (c.what == what && now < c.until)
            return true;
    }
    return false;
}
