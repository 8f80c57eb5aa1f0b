// Frame cost of battles of growing size in the real game: the game session on the real content,
// and on an arena of its own (a floor far from the hub, with its navigation mesh) N combatants
// built from the real templates: rifle soldiers and mutants of the three kinds on both teams,
// and the hero standing in the middle. The teams alternate on a grid 4 m apart, so every
// fighter has enemies within its detector's reach and the fights spread evenly over the arena
// (its area grows with N). Everyone has a huge health, so nobody dies and the fights go on for
// every measured frame: soldiers fire and reload, mutants walk up and strike, the rounds hit
// either team, the damage numbers rise.
//
// Prints, for 50, 200 and 500 combatants, the median and 99th percentile of a frame (and of the
// physics step inside it) in microseconds, how the 500 figure compares with the 50 one, the
// heap allocations of the measured frames, and what went on in them (shots, damage, fighters
// with a target). Arguments: the combatant counts to run (default 50 200 500) and --frames=N
// (measured frames, default 3000); other arguments starting with "--" (the benchmark runner's)
// are ignored.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/headless/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/Bot.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/Gun.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Mutant.h"
#include "game/combat/Soldier.h"
#include "game/hero/PlayerController.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/GameAssets.h"

#include "bench/support/CountingAllocator.h"
#include "bench/support/Percentile.h"

using bench::allocationCount;
using bench::countAllocations;

namespace {

using bench::Percentile;

using Clk = std::chrono::steady_clock;
int measuredFrames = 3000;  // --frames=N
constexpr double kWarmUpSeconds = 20.0;
constexpr float kSpacing = 4.f;
constexpr int32_t kHugeHealth = 1000000000;
const engine::Vec3 kArena{700.f, 0.f, 0.f};
constexpr double kMedianGoalUs = 1000.0;
constexpr double kGrowthGoal = 12.0;

struct Result {
    int combatants = 0;
    int soldiers = 0;
    int mutants[2] = {0, 0};  // enemy, union
    double median = 0, p99 = 0, max = 0;
    double physicsMedian = 0, physicsP99 = 0;
    long long allocations = 0;
    double shotsPerSecond = 0;
    double damagePerSecond = 0;
    double fightingShare = 0;  // of the bots, with a living enemy detected
    int physicsColliders = 0;
    size_t triggerPairs = 0;
    int objects = 0, routines = 0, tweens = 0, tweenPool = 0;
};

struct Battle {
    std::vector<Bot*> bots;
    std::vector<Gun*> guns;
    std::vector<int32_t> lastBullets;
    std::vector<HeroStats*> stats;

    long long CountShots() {
        long long shots = 0;
        for (size_t i = 0; i < guns.size(); ++i) {
            if (guns[i]->Bullets < lastBullets[i])
                shots += lastBullets[i] - guns[i]->Bullets;
            lastBullets[i] = guns[i]->Bullets;
        }
        return shots;
    }
    long long DamageTaken() const {
        long long total = 0;
        for (const HeroStats* s : stats)
            total += static_cast<long long>(s->MaxHealth) - s->Health;
        return total;
    }
    int Fighting() const {
        int n = 0;
        for (const Bot* b : bots)
            n += b->EnemiesDetector && b->EnemiesDetector->Avialable() ? 1 : 0;
        return n;
    }
};

void MakeTough(HeroStats* stats) {
    stats->MaxHealth = kHugeHealth;
    stats->Health = kHugeHealth;
}

// The arena, the combatants and the hero in the middle; returns what the loop samples.
Battle BuildBattle(GameSession& session, int combatants, Result& result) {
    engine::Scene& scene = session.World();
    Battle battle;
    const int fighters = combatants - 1;  // and the hero
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(combatants))));
    const float extent = static_cast<float>(side) * kSpacing;

    scene.BeginBatch();
    engine::GameObject* root = scene.CreateGameObject("BenchBattle");
    root->transform().SetPosition(kArena);
    engine::GameObject* floor = scene.CreateGameObject("Floor", &root->transform());
    floor->tag = "Ground";
    floor->transform().SetPosition(kArena + engine::Vec3(0.f, -0.5f, 0.f));
    floor->AddComponent<engine::BoxCollider>(engine::Vec3(extent + 20.f, 1.f, extent + 20.f));
    scene.EndBatch();
    engine::NavWorld::Attach(scene)->Build();

    const char* kinds[] = {"AngelMutant", "StormMutant", "WolverineMutant"};
    const float origin = -0.5f * static_cast<float>(side - 1) * kSpacing;
    int placed = 0;
    for (int cell = 0; cell < side * side && placed < fighters; ++cell) {
        const int cx = cell % side;
        const int cz = cell / side;
        if (cx == side / 2 && cz == side / 2)
            continue;  // the hero's place
        const TeamType team = (cx + cz) % 2 == 0 ? TeamType::Enemy : TeamType::Union;
        // Half of the fighters are soldiers; of the union half, most are soldiers too: the
        // allied mutants all go where the hero's enemies are.
        const bool soldier = team == TeamType::Enemy ? placed % 2 == 0 : placed % 5 != 1;
        const char* templateName = soldier ? "RifleSoldier" : kinds[(placed / 2) % 3];
        const engine::Vec3 at =
            kArena + engine::Vec3(origin + static_cast<float>(cx) * kSpacing, 0.f,
                                  origin + static_cast<float>(cz) * kSpacing);
        engine::GameObject* go = scene.Instantiate(templateName, &root->transform(), at);
        Bot* bot = go ? go->GetComponent<Bot>() : nullptr;
        if (!bot) {
            std::fprintf(stderr, "bench_battle: template %s has no fighter\n", templateName);
            std::exit(1);
        }
        bot->SetTeam(team);
        if (bot->heroStats)
            MakeTough(bot->heroStats);
        bot->InitPerson();
        battle.bots.push_back(bot);
        if (bot->heroStats)
            battle.stats.push_back(bot->heroStats);
        if (auto* s = dynamic_cast<Soldier*>(bot)) {
            ++result.soldiers;
            if (s->Gun) {
                battle.guns.push_back(s->Gun);
                battle.lastBullets.push_back(s->Gun->Bullets);
            }
        } else {
            ++result.mutants[team == TeamType::Enemy ? 0 : 1];
        }
        ++placed;
    }
    for (Bot* bot : battle.bots)
        bot->BeginAttack();

    if (auto* hero = scene.FindObjectOfType<PlayerController>(true)) {
        hero->transform().SetPosition(kArena);
        if (hero->heroStats) {
            MakeTough(hero->heroStats);
            battle.stats.push_back(hero->heroStats);
        }
    }
    result.combatants = placed + 1;
    return battle;
}

Result Run(const std::filesystem::path& dataDir, const std::string& content, int combatants) {
    CommandLine options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.content = content;
    options.seed = 7;
    auto session = std::make_unique<GameSession>(options);
    if (int code = session->Prepare(); code != 0) {
        std::fprintf(stderr, "bench_battle: the game did not start (exit code %d)\n", code);
        std::exit(1);
    }
    session->Start();
    while (session->Time() < 7.0)
        session->Frame();

    Result result;
    Battle battle = BuildBattle(*session, combatants, result);
    engine::Scene& scene = session->World();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::For(scene);
    double lastPhysicsUs = 0.0;
    if (physics) {
        scene.SetPhysicsStep([physics, &lastPhysicsUs] {
            auto t0 = Clk::now();
            physics->Step(engine::Clock::deltaTime);
            lastPhysicsUs = std::chrono::duration<double, std::micro>(Clk::now() - t0).count();
        });
    }
    const double warmEnd = session->Time() + kWarmUpSeconds;
    while (session->Time() < warmEnd) {
        session->Frame();
        battle.CountShots();
    }

    std::vector<double> frameUs, physicsUs;
    frameUs.reserve(measuredFrames);
    physicsUs.reserve(measuredFrames);
    const long long damage0 = battle.DamageTaken();
    long long shots = 0;
    long long fighting = 0;
    int samples = 0;
    allocationCount = 0;
    for (int i = 0; i < measuredFrames; ++i) {
        countAllocations = true;
        auto t0 = Clk::now();
        session->Frame();
        const double us = std::chrono::duration<double, std::micro>(Clk::now() - t0).count();
        countAllocations = false;
        frameUs.push_back(us);
        physicsUs.push_back(lastPhysicsUs);
        shots += battle.CountShots();
        if (i % 60 == 0) {
            fighting += battle.Fighting();
            ++samples;
        }
    }
    const double seconds = measuredFrames * static_cast<double>(GameSession::kStep);
    result.allocations = allocationCount.load();
    result.median = Percentile(frameUs, 0.5);
    result.p99 = Percentile(frameUs, 0.99);
    result.max = Percentile(frameUs, 1.0);
    result.physicsMedian = Percentile(physicsUs, 0.5);
    result.physicsP99 = Percentile(physicsUs, 0.99);
    result.shotsPerSecond = static_cast<double>(shots) / seconds;
    result.damagePerSecond = static_cast<double>(battle.DamageTaken() - damage0) / seconds;
    result.fightingShare =
        battle.bots.empty()
            ? 0.0
            : static_cast<double>(fighting) / (static_cast<double>(samples) * battle.bots.size());
    result.physicsColliders = physics ? physics->ColliderCount() : 0;
    result.objects = scene.ObjectCount();
    result.routines = scene.Routines().Count();
    result.tweens = engine::TweenManager::ActiveCount();
    result.tweenPool = engine::TweenManager::PoolSize();
    if (physics) {
        std::vector<std::pair<engine::Collider*, engine::Collider*>> pairs;
        physics->TriggerPairs(pairs);
        result.triggerPairs = pairs.size();
    }
    if (physics)
        scene.SetPhysicsStep([physics] { physics->Step(engine::Clock::deltaTime); });
    session.reset();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            measuredFrames = std::max(1, std::atoi(argv[i] + 9));
            continue;
        }
        if (std::strncmp(argv[i], "--", 2) == 0)
            continue;
        const int n = std::atoi(argv[i]);
        if (n >= 2)
            sizes.push_back(n);
    }
    if (sizes.empty())
        sizes = {50, 200, 500};

    std::string pattern = (std::filesystem::temp_directory_path() / "helix-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path dataDir = pattern;
    // HELIX_CONTENT names another content folder (a copy under test).
    const char* contentEnv = std::getenv("HELIX_CONTENT");
    const std::string content =
        contentEnv
            ? std::string(contentEnv)
            : (std::filesystem::path(__FILE__).parent_path().parent_path() / "content").string();

    std::vector<Result> results;
    for (int n : sizes) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        std::filesystem::create_directories(dataDir, ec);
        results.push_back(Run(dataDir, content, n));
        const Result& r = results.back();
        std::printf(
            "battle of %d combatants (%d soldiers, %d enemy and %d allied mutants, the hero), "
            "%d colliders, %zu trigger pairs, %d frames after %.0f s of warm-up:\n"
            "  frame          median %8.1f us   p99 %8.1f us   max %8.1f us\n"
            "  physics step   median %8.1f us   p99 %8.1f us\n"
            "  shots %.0f/s, damage %.0f/s, fighters with a target %.0f%%\n"
            "  heap allocations during the measured frames: %lld (%.3f per frame)\n"
            "  at the end: %d objects, %d routines, %d tweens running (%d pooled)\n",
            r.combatants, r.soldiers, r.mutants[0], r.mutants[1], r.physicsColliders,
            r.triggerPairs, measuredFrames, kWarmUpSeconds, r.median, r.p99, r.max, r.physicsMedian,
            r.physicsP99, r.shotsPerSecond, r.damagePerSecond, 100.0 * r.fightingShare,
            r.allocations, static_cast<double>(r.allocations) / measuredFrames, r.objects,
            r.routines, r.tweens, r.tweenPool);
        std::fflush(stdout);
    }
    const Result& first = results.front();
    const Result& last = results.back();
    if (results.size() > 1 && first.median > 0.0) {
        std::printf(
            "growth %d -> %d combatants: median x%.2f, p99 x%.2f (goal: median x <= %.0f)\n",
            first.combatants, last.combatants, last.median / first.median, last.p99 / first.p99,
            kGrowthGoal);
    }
    std::printf(
        "largest battle: median %.1f us (goal: <= %.0f us), allocations per frame %.3f "
        "(goal: 0)\n",
        last.median, kMedianGoalUs, static_cast<double>(last.allocations) / measuredFrames);

    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
