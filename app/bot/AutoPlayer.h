#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/bot/BattlePlanner.h"
#include "app/bot/BotMemory.h"
#include "app/bot/GameView.h"
#include "app/bot/Goal.h"
#include "app/bot/HubPlanner.h"
#include "app/bot/NavWalker.h"
#include "app/bot/PanelDriver.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"

namespace engine {
class Scene;
}
class InputGate;
class PlayerStorage;

// The autoplay player. It looks at what a person sees (through GameView) and plays only through
// the inputs a person has: the joystick and the panel buttons. Each look round, the hub planner
// or the battle planner weighs what is in sight and the best goal becomes the job; the hero
// walks to it along the navigation mesh, and the panel driver presses the buttons of whatever
// panel comes up. Its own choices draw from a generator seeded with the run's seed, so a run
// repeats exactly.
class AutoPlayer {
public:
    using Job = BotJob;

    // Seconds between decisions while a job goes on.
    static constexpr float kThinkInterval = 0.25f;
    static constexpr float kTapInterval = PanelDriver::kTapInterval;
    static constexpr float kBattleInterval = HubPlanner::kBattleInterval;

    // Its inputs go through `input`, as a person's do.
    AutoPlayer(engine::Scene& world, PlayerStorage& storage, InputGate& input, uint32_t seed);

    // Called before every frame of `dt` seconds at game time `t`: looks and sets the inputs.
    void Tick(double t, float dt);

    // A line for the trace whenever a new job starts ("goal" and where).
    std::function<void(const std::string& fields)> onDecision;

    Job CurrentJob() const { return job; }
    static const char* JobName(Job job) { return BotJobName(job); }
    int Decisions() const { return decisions; }
    int ButtonPresses() const { return panels.Presses(); }
    const NavWalker& Walker() const { return walker; }

private:
    void Think(bool inHub);
    void Begin(const Goal& goal);
    // Whether the current job is over (looked at while standing or walking).
    bool JobDone();
    void Drive(float dt);
    // Lets go of the stick.
    void Hold();

    GameView view;
    InputGate& input;
    engine::Random::Generator random;
    NavWalker walker;
    BotMemory memory;
    PanelDriver panels;
    HubPlanner hub;
    BattlePlanner battle;

    double now = 0;
    float sinceThink = 1e9f;
    Goal current;
    // The current job's object, watched so that a job whose object has ended is over (its
    // pointer is never read again).
    engine::Ref<const engine::Object> currentTarget;
    Job job = Job::None;
    double jobStart = 0;
    double standStart = -1;
    bool standing = false;
    bool wasInHub = true;
    std::vector<Cooldown> cooldowns;
    int decisions = 0;
    std::string fightLine;
};
