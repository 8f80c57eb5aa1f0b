#pragma once

#include <string>

#include "app/bot/Goal.h"
#include "engine/math/Random.h"

class GameView;
class GoalChoice;

// The battle's side of the autoplay player: walks onto the start, fetches props, fights (strafing
// across the enemies' line of fire, lifting the thumb for a moment so that the hero throws,
// backing off to heal when hurt) and recruits beaten mutants.
class BattlePlanner {
public:
    // Below this share of full health the hero backs off until it has healed.
    static constexpr float kRetreatHealth = 0.45f;
    // How long the thumb leaves the stick to throw.
    static constexpr float kReleaseTime = 0.1f;
    // Half the side of a battle level's floor, less a margin.
    static constexpr float kArenaHalf = 13.f;

    BattlePlanner(GameView& view, engine::Random::Generator& random) : view(view), random(random) {}

    // Weighs everything in the battle worth doing.
    void Plan(GoalChoice& choice);
    // Whether the battle job `current` is over, after standing `stood` seconds at it.
    bool Done(const Goal& current, double stood) const;
    // A fight begins.
    void BeginFight() { legLeft = 0.f; }
    // One frame of a fight, given the camera's ground axes: false when the thumb is to stay off
    // the stick, otherwise true with its deflection in `stick`. `pressed`: the stick is held now.
    bool Fight(float dt, engine::Vec3 right, engine::Vec3 forward, bool pressed,
               engine::Vec2& stick);
    // A status line of the fight for the trace (health, place, props in hand, the enemies), at
    // most one a second; false when none is due or no fight is on.
    bool FightLine(double now, const char* job, std::string& line);

private:
    GameView& view;
    engine::Random::Generator& random;
    float throwRange = 6.f;
    bool retreating = false;
    float releaseLeft = 0.f;    // seconds the thumb stays off the stick
    float sinceRelease = 1e9f;  // seconds since it was last lifted
    float legLeft = 0.f;        // seconds left on this sidestep
    float side = 1.f;           // which way across the line of fire
    engine::Vec3 legStart{0.f};
    double nextFightLine = 0;
};
