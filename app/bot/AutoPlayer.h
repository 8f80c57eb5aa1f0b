#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/bot/NavWalker.h"
#include "engine/math/Random.h"
#include "engine/math/Vec.h"
#include "game/frame/UIPanelType.h"

namespace engine {
class Button;
class Joystick;
class Scene;
}  // namespace engine
class InputGate;
class PlayerController;
class PlayerData;
class PlayerStorage;

// The autoplay player. It looks at what a person sees (where the hero, the zones, their labels
// and prices, the pick-ups, the enemies and the props are, which panel is up, where the
// tutorial points) and plays only through the inputs a person has: the joystick and the panel
// buttons. In the hub it follows the tutorial, mines DNA, empties shelves, gathers pick-ups,
// pays for what the hub advertises when it can afford it, opens the store and the mutant panel
// to buy upgrades, and goes to battle; in a battle it walks into the fight, gathers props,
// lets go of the joystick near enemies so that the hero throws, recruits beaten mutants, and
// takes the result panel's way back. Its own choices draw from a generator seeded with the
// run's seed, so a run repeats exactly.
class AutoPlayer {
public:
    // What the player is busy with.
    enum class Job {
        None,
        Tutorial,
        Pay,
        PickUp,
        Shelf,
        Mine,
        Terminal,
        Battle,
        StartFight,
        Props,
        Fight,
        Recruit,
        Wander,
    };

    // Seconds between decisions while a job goes on.
    static constexpr float kThinkInterval = 0.25f;
    // Seconds between two presses of panel buttons (a person's tap rate).
    static constexpr float kTapInterval = 0.35f;
    // A new battle is sought this long after the last one (when nothing better is on).
    static constexpr float kBattleInterval = 75.f;

    // Its inputs go through `input`, as a person's do.
    AutoPlayer(engine::Scene& world, PlayerStorage& storage, InputGate& input, uint32_t seed);

    // Called before every frame of `dt` seconds at game time `t`: looks and sets the inputs.
    void Tick(double t, float dt);

    // A line for the trace whenever a new job starts ("goal" and where).
    std::function<void(const std::string& fields)> onDecision;

    Job CurrentJob() const { return job; }
    static const char* JobName(Job job);
    int Decisions() const { return decisions; }
    int ButtonPresses() const { return presses; }
    const NavWalker& Walker() const { return walker; }

private:
    struct Goal {
        Job job = Job::None;
        engine::Vec3 at{0.f};
        float reach = 0.4f;
        float score = -1e9f;
        const void* what = nullptr;  // the object the job is about
        std::string label;
    };

    void HandlePanel(UIPanelType panel);
    bool Tap(engine::Button* button);
    void PlanHub(Goal& best);
    void PlanBattle(Goal& best);
    void Consider(Goal& best, Job job, engine::Vec3 at, float reach, float priority,
                  const void* what, const char* label);
    void Begin(const Goal& goal);
    // Whether the current job is over (looked at while standing or walking).
    bool JobDone();
    void Drive(float dt);
    void Hold();
    // One frame of a fight: strafe across the enemies' line of fire, lift the thumb for a moment
    // when props are in hand and an enemy is in reach, back off to heal when hurt.
    void DriveFight(float dt, engine::Vec3 right, engine::Vec3 forward);
    // A status line of the fight for the trace (health, place, props in hand, the enemies).
    void FightLine();

    int HeldMoney() const;
    int HeldDNA() const;
    int Held(int resourceType) const;

    engine::Scene& world;
    PlayerStorage& storage;
    InputGate& input;
    engine::Random::Generator random;
    NavWalker walker;
    PlayerController* hero = nullptr;
    engine::Joystick* joystick = nullptr;

    double now = 0;
    float sinceThink = 1e9f;
    float sinceTap = 1e9f;
    Goal current;
    Job job = Job::None;
    double jobStart = 0;
    double standStart = -1;
    bool standing = false;
    int lastShownPrice = -1;
    double lastPriceChange = 0;

    // Memory of a person playing.
    double lastBattle = -1e9;
    double lastStore = -1e9;
    double lastMutantPanel = -1e9;
    int cheapestUpgrade = -1;         // the cheapest store price seen at the last visit
    int cheapestFightUpgrade = -1;    // the same for Force and Health
    int lossStreak = 0;               // battles lost since the last win or store purchase
    bool paidHubSinceUpgrade = true;  // money went to the hub since the last such purchase
    // Two battles lost in a row: the hero needs to get stronger before the next room (turn
    // about with the hub, so that the rooms and minions still come).
    bool Stalled() const { return lossStreak >= 2 && paidHubSinceUpgrade; }
    int moneyReserve = 0;  // what the cheapest advertised money purchase still needs
    int dnaReserve = 0;    // the same in DNA
    int pagesSeen = 0;     // mutant panel pages looked at this visit
    int pageTaps = 0;
    float throwRange = 6.f;
    // The fight as it goes on.
    bool retreating = false;
    float releaseLeft = 0.f;    // seconds the thumb stays off the stick
    float sinceRelease = 1e9f;  // seconds since it was last lifted
    float legLeft = 0.f;        // seconds left on this sidestep
    float side = 1.f;           // which way across the line of fire
    engine::Vec3 legStart{0.f};
    double tutorialBlockedUntil = -1;
    engine::Vec3 tutorialBlockedAt{1e9f};
    int tutorialBlocks = 0;
    bool wasInHub = true;
    engine::Vec3 tutorialAt{0.f};
    double tutorialSince = -1;
    UIPanelType shownPanel = UIPanelType::None;
    double panelSince = 0;
    int panelTaps = 0;
    // Targets left alone for a while after a job on them ended: (target, until).
    std::vector<std::pair<const void*, double>> cooldowns;
    bool Cooling(const void* what) const;
    int decisions = 0;
    int presses = 0;
    double nextFightLine = 0;
};
