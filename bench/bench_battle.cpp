// Frame cost of battles in the real game, three ways, each on the game session and the real
// content:
//
// - Sustained battles of growing size: on an arena of its own (a floor far from the hub, with
//   its navigation mesh) N combatants built from the real templates: rifle soldiers and mutants
//   of the three kinds on both teams, and the hero standing in the middle. The teams alternate
//   on a grid 4 m apart, so every fighter has enemies within its detector's reach and the
//   fights spread evenly over the arena (its area grows with N). Everyone has a huge health, so
//   the size holds for every measured frame: soldiers fire and reload, mutants walk up and
//   strike, the rounds hit either team, the damage numbers rise.
// - The same session with the arena and the hero but no combatants: the fixed cost of the
//   frame that is not the battle's (the hub, the hero, the interface). It is reported apart,
//   and the battles' figures are also given without it.
// - A level of the game played to its end: the record moved on to level N (--level=N, default
//   5) and the level built as the hub builds it, the hero (made tough) sent to its spawn point and
//   the fight begun; he walks up to the enemies and strikes them (blows dealt by the bench through
//   the game's damage); they die, drop their loot, and the level ends. Reports its frames, deaths,
//   loot and length.
//
// The sizes and the empty arena are measured in ROUNDS (--rounds=N, default 3), each size once
// per round in turn (the order turning from round to round), so a machine that slows down or
// speeds up moves them all alike. Prints the median and 99th percentile of a frame (and of the
// physics step inside it) in microseconds, how the largest battle compares with the smallest,
// the heap allocations of the measured frames, and what went on in them. Arguments: the
// combatant counts (default 50 200 500), --frames=N (measured frames per size over all rounds,
// default 3000) and --rounds=N; other arguments starting with "--" (the benchmark runner's)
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
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"
#include "game/combat/BattleZone.h"
#include "game/combat/Bot.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/Gun.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Level.h"
#include "game/combat/LevelTracker.h"
#include "game/combat/Mutant.h"
#include "game/combat/Soldier.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/CineCameraController.h"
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
int rounds = 3;             // --rounds=N
int levelNumber = 5;        // --level=N
constexpr double kWarmUpSeconds = 20.0;
constexpr float kSpacing = 4.f;
constexpr int32_t kHugeHealth = 1000000000;
const engine::Vec3 kArena{700.f, 0.f, 0.f};
constexpr double kMedianGoalUs = 1000.0;
constexpr double kGrowthGoal = 12.0;

struct Result {
    std::vector<double> frameUs, physicsUs;
    long long shots = 0, damage = 0, fighting = 0;
    int samples = 0, bots = 0;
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
    result.soldiers = 0;
    result.mutants[0] = result.mutants[1] = 0;
    const int fighters = std::max(combatants - 1, 0);  // and the hero
    const int side =
        static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(combatants, 1)))));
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

std::unique_ptr<GameSession> StartSession(const std::filesystem::path& dataDir,
                                          const std::string& content) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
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
    return session;
}

// One round of a size: a new session, the battle built (none for 0 combatants: the arena and
// the hero alone), the warm-up, then `frames` measured frames added to the result.
void Run(const std::filesystem::path& dataDir, const std::string& content, int combatants,
         int frames, Result& result) {
    auto session = StartSession(dataDir, content);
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

    const long long damage0 = battle.DamageTaken();
    allocationCount = 0;
    for (int i = 0; i < frames; ++i) {
        countAllocations = true;
        auto t0 = Clk::now();
        session->Frame();
        const double us = std::chrono::duration<double, std::micro>(Clk::now() - t0).count();
        countAllocations = false;
        result.frameUs.push_back(us);
        result.physicsUs.push_back(lastPhysicsUs);
        result.shots += battle.CountShots();
        if (i % 60 == 0) {
            result.fighting += battle.Fighting();
            ++result.samples;
        }
    }
    result.allocations += allocationCount.load();
    result.damage += battle.DamageTaken() - damage0;
    result.bots = static_cast<int>(battle.bots.size());
    result.physicsColliders = physics ? physics->ColliderCount() : 0;
    result.objects = scene.ObjectCount();
    result.routines = scene.Routines().Count();
    result.tweens = engine::TweenManager::ActiveCount();
    result.tweenPool = engine::TweenManager::PoolSize();
    if (physics) {
        std::vector<std::pair<engine::Collider*, engine::Collider*>> pairs;
        physics->TriggerPairs(pairs);
        result.triggerPairs = pairs.size();
        scene.SetPhysicsStep([physics] { physics->Step(engine::Clock::deltaTime); });
    }
    session.reset();
}

void Summarise(Result& r) {
    const double seconds = static_cast<double>(r.frameUs.size()) * GameSession::kStep;
    r.median = Percentile(r.frameUs, 0.5);
    r.p99 = Percentile(r.frameUs, 0.99);
    r.max = Percentile(r.frameUs, 1.0);
    r.physicsMedian = Percentile(r.physicsUs, 0.5);
    r.physicsP99 = Percentile(r.physicsUs, 0.99);
    r.shotsPerSecond = seconds > 0 ? static_cast<double>(r.shots) / seconds : 0.0;
    r.damagePerSecond = seconds > 0 ? static_cast<double>(r.damage) / seconds : 0.0;
    r.fightingShare = r.bots == 0 || r.samples == 0 ? 0.0
                                                    : static_cast<double>(r.fighting) /
                                                          (static_cast<double>(r.samples) * r.bots);
}

struct LevelRun {
    bool started = false, ended = false;
    double seconds = 0;  // from the fight's start to the level's end (or the bound)
    int enemies = 0, dead = 0;
    int32_t money = 0, xp = 0;  // the level's tally
    std::string name;
    std::vector<double> frameUs;
    long long allocations = 0;
};

// The current level of a new save, fought to its end by the hero made tough, sent to the
// level's spawn point: he walks up to the enemies and strikes them, his allies fight too.
LevelRun PlayLevel(const std::filesystem::path& dataDir, const std::string& content) {
    constexpr double kBoundSeconds = 600.0;
    constexpr float kReach = 6.f;
    constexpr int32_t kBlow = 20;
    LevelRun run;
    auto session = StartSession(dataDir, content);
    engine::Scene& scene = session->World();
    BattleZone* zone = scene.FindObjectOfType<BattleZone>(true);
    PlayerController* hero = scene.FindObjectOfType<PlayerController>(true);
    if (!zone || !hero) {
        std::fprintf(stderr, "bench_battle: the game has no battle zone or no hero\n");
        std::exit(1);
    }
    // The record moved on to the level asked for, and that level built as the hub builds it.
    if (PlayerData* data = session->Assets().playerStorage.ConcretePlayerData()) {
        while (data->BattleZone.TotalLevel < levelNumber)
            data->BattleZone.Add();
    }
    ::Level* level = zone->LoadLevel();
    if (!level) {
        std::fprintf(stderr, "bench_battle: the battle zone has no level\n");
        std::exit(1);
    }
    run.name = level->gameObject().name;
    std::vector<engine::Ref<HeroStats>> enemies;
    for (Bot* bot : level->enemies) {
        if (bot && bot->heroStats)
            enemies.emplace_back(bot->heroStats);
    }
    run.enemies = static_cast<int>(enemies.size());
    if (hero->heroStats)
        MakeTough(hero->heroStats);
    // As the hub's battle entrance does: the hero to the level's spawn point, then the fight.
    hero->ChangePlayerPostion(level->SpawnPoint, 0.f, level->WorldType, false, nullptr);
    for (int i = 0; i < 30; ++i)
        session->Frame();
    zone->BeginBattle();
    // The hero walks up to the nearest enemy alive, weaving across the line as a player does,
    // and strikes it within reach: the blows are the bench's (the game's damage, from the hero),
    // so the deaths, the loot and the level's end are the game's own.
    engine::Joystick* joystick = scene.FindObjectOfType<engine::Joystick>(true);
    const float reach = hero->EnemiesDetector && hero->EnemiesDetector->sphereCollider
                            ? hero->EnemiesDetector->sphereCollider->radius * 0.9f
                            : kReach;
    float side = 1.f;
    auto steer = [&](int frame) {
        const engine::Vec3 self = hero->transform().position();
        HeroStats* target = nullptr;
        engine::Vec3 toTarget{0.f};
        float best = 0.f;
        for (const engine::Ref<HeroStats>& stats : enemies) {
            if (!stats.Get() || stats->IsDead || !stats->gameObject().activeInHierarchy())
                continue;
            engine::Vec3 d = stats->transform().position() - self;
            d.y = 0.f;
            const float distance = glm::length(d);
            if (!target || distance < best) {
                target = stats.Get();
                best = distance;
                toTarget = d;
            }
        }
        if (!target) {
            if (joystick)
                session->Input().Release(joystick);
            return;
        }
        if (best <= reach && frame % 30 == 0)
            target->Damage(hero->heroStats, kBlow);
        if (!joystick)
            return;
        if (frame % 45 == 0)
            side = -side;
        const engine::Vec3 line = best > 1e-3f ? toTarget / best : engine::Vec3(0.f, 0.f, 1.f);
        const engine::Vec3 across(-line.z, 0.f, line.x);
        const engine::Vec3 move = across * side + line * (best > reach * 0.7f ? 1.2f : -0.3f);
        engine::Vec3 right = engine::kVecRight;
        if (CineCameraController* cameras = hero->cameraController()) {
            if (engine::Camera* camera = cameras->CurrencyCamera())
                right = camera->transform().right();
        }
        const engine::Vec3 forward = glm::cross(right, engine::kVecUp);
        engine::Vec2 stick(glm::dot(move, right), glm::dot(move, forward));
        const float length = glm::length(stick);
        session->Input().Stick(joystick, length > 1e-6f ? stick / length : engine::Vec2(0.f));
    };
    const double start = session->Time();
    for (int frame = 0; session->Time() - start < kBoundSeconds; ++frame) {
        if (frame % 5 == 0)
            steer(frame);
        countAllocations = run.started;
        auto t0 = Clk::now();
        session->Frame();
        const double us = std::chrono::duration<double, std::micro>(Clk::now() - t0).count();
        countAllocations = false;
        if (!run.started && zone->IsLevelStarted()) {
            run.started = true;
            allocationCount = 0;
        }
        if (!run.started)
            continue;
        run.frameUs.push_back(us);
        if (!zone->IsLevelStarted() || level->IsFinished()) {
            run.ended = true;
            break;
        }
    }
    run.allocations = allocationCount.load();
    run.seconds = static_cast<double>(run.frameUs.size()) * GameSession::kStep;
    for (const engine::Ref<HeroStats>& stats : enemies)
        run.dead += !stats.Get() || stats->IsDead ? 1 : 0;
    if (LevelTracker* tracker = zone->levelTracker()) {
        run.money = tracker->CountOf(LevelTracker::ResultReward::Money);
        run.xp = tracker->CountOf(LevelTracker::ResultReward::XP);
    }
    session.reset();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            measuredFrames = std::max(1, std::atoi(argv[i] + 9));
            continue;
        }
        if (std::strncmp(argv[i], "--level=", 8) == 0) {
            levelNumber = std::max(1, std::atoi(argv[i] + 8));
            continue;
        }
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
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

    // The empty arena first in the list, then the sizes; each round starts one further along.
    std::vector<int> runs = sizes;
    runs.insert(runs.begin(), 0);
    std::vector<Result> results(runs.size());
    const int framesPerRound = std::max(1, measuredFrames / rounds);
    for (int round = 0; round < rounds; ++round) {
        for (size_t k = 0; k < runs.size(); ++k) {
            const size_t which = (k + static_cast<size_t>(round)) % runs.size();
            Run(dataDir, content, runs[which], framesPerRound, results[which]);
        }
    }
    for (Result& r : results)
        Summarise(r);

    const Result& empty = results.front();
    const int frames = framesPerRound * rounds;
    std::printf(
        "%d frames of each after %.0f s of warm-up, in %d interleaved rounds\n"
        "the fixed cost (the arena and the hero, no combatants):\n"
        "  frame          median %8.1f us   p99 %8.1f us\n"
        "  physics step   median %8.1f us   p99 %8.1f us\n",
        frames, kWarmUpSeconds, rounds, empty.median, empty.p99, empty.physicsMedian,
        empty.physicsP99);
    for (size_t k = 1; k < results.size(); ++k) {
        const Result& r = results[k];
        std::printf(
            "battle of %d combatants (%d soldiers, %d enemy and %d allied mutants, the hero), "
            "%d colliders, %zu trigger pairs:\n"
            "  frame          median %8.1f us   p99 %8.1f us   max %8.1f us\n"
            "  battle's own   median %8.1f us (the frame less the fixed cost)\n"
            "  physics step   median %8.1f us   p99 %8.1f us\n"
            "  shots %.0f/s, damage %.0f/s, fighters with a target %.0f%%\n"
            "  heap allocations during the measured frames: %lld (%.3f per frame)\n"
            "  at the end: %d objects, %d routines, %d tweens running (%d pooled)\n",
            r.combatants, r.soldiers, r.mutants[0], r.mutants[1], r.physicsColliders,
            r.triggerPairs, r.median, r.p99, r.max, r.median - empty.median, r.physicsMedian,
            r.physicsP99, r.shotsPerSecond, r.damagePerSecond, 100.0 * r.fightingShare,
            r.allocations, static_cast<double>(r.allocations) / frames, r.objects, r.routines,
            r.tweens, r.tweenPool);
    }
    std::fflush(stdout);

    const LevelRun level = PlayLevel(dataDir, content);
    std::printf(
        "level %d played to its end (%s, the hero tough):\n"
        "  %s after %.1f s of fight, %d of %d enemies dead, loot: %d money, %d XP\n"
        "  frame          median %8.1f us   p99 %8.1f us   max %8.1f us\n"
        "  heap allocations during the fight: %lld\n",
        levelNumber, level.name.c_str(),
        !level.started ? "never started"
        : level.ended  ? "ended"
                       : "still going",
        level.seconds, level.dead, level.enemies, level.money, level.xp,
        Percentile(level.frameUs, 0.5), Percentile(level.frameUs, 0.99),
        Percentile(level.frameUs, 1.0), level.allocations);

    const Result& first = results[1];
    const Result& last = results.back();
    if (results.size() > 2 && first.median > 0.0) {
        std::printf(
            "growth %d -> %d combatants: median x%.2f, p99 x%.2f (goal: median x <= %.0f); "
            "the battles' own medians x%.2f\n",
            first.combatants, last.combatants, last.median / first.median, last.p99 / first.p99,
            kGrowthGoal,
            first.median > empty.median
                ? (last.median - empty.median) / (first.median - empty.median)
                : 0.0);
    }
    std::printf(
        "largest battle: median %.1f us (goal: <= %.0f us), allocations per frame %.3f "
        "(goal: 0)\n",
        last.median, kMedianGoalUs, static_cast<double>(last.allocations) / frames);

    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return 0;
}
