// Frame cost of the physics world: 1,000 sphere triggers, 100 character movers wandering and
// 100 rigid bodies bouncing on a floor among a few boxes. Measures every frame of the scene
// and, inside it, the physics step (integration, broadphase, trigger dispatch), prints the
// median and 99th percentile of both, and counts heap allocations during the measured frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Clock.h"

#include "bench/support/CountingAllocator.h"
#include "bench/support/Percentile.h"

using bench::allocationCount;
using bench::countAllocations;

namespace {

using bench::Percentile;

using namespace engine;
using Clk = std::chrono::steady_clock;

constexpr float kDt = 1.f / 60.f;
// Half the side of the square in which things move. Walkers turn back 2 units before it, and
// bodies are put back once they pass it.
constexpr float kHalfArea = 50.f;

// Counts the reports a zone receives.
struct ZoneCounter : Component {
    // Running totals from the first step on, warm-up included; the benchmark takes a difference to
    // get the measured part.
    long long enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// Walks like the hero: a horizontal move towards a heading that changes now and then, then a
// vertical move for gravity.
struct Wanderer : Component {
    // Must be set before the first scene step, as Update() uses it unchecked.
    CharacterMover* mover = nullptr;
    std::minstd_rand rng;
    Vec3 heading{1.f, 0.f, 0.f};
    float fall = 0.f;
    float untilTurn = 0.f;
    explicit Wanderer(unsigned seed) : rng(seed) {}
    // Maps the generator's raw range linearly onto lo to hi. The minimum is subtracted because
    // this generator starts at 1, not 0; a draw halfway through its range gives 1.75 for the
    // limits 0.5 and 3.
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() - rng.min()) /
                        static_cast<float>(rng.max() - rng.min());
    }
    void Update() override {
        float dt = Clock::deltaTime;
        untilTurn -= dt;
        Vec3 p = transform().position();
        // The timer starts at zero, so the first update already picks a heading. Near the edge the
        // walker turns at once, whatever time is left.
        if (untilTurn <= 0.f || std::abs(p.x) > kHalfArea - 2.f ||
            std::abs(p.z) > kHalfArea - 2.f) {
            float angle = Uniform(0.f, 6.2831853f);
            heading = Vec3(std::cos(angle), 0.f, std::sin(angle));
            // Replaces the random heading with one towards the centre: from (49, 0, 0) it becomes
            // (-1, 0, 0). One coordinate is beyond 48 here, so the vector to normalize is never
            // zero.
            if (std::abs(p.x) > kHalfArea - 2.f || std::abs(p.z) > kHalfArea - 2.f) {
                heading = glm::normalize(Vec3(-p.x, 0.f, -p.z));
            }
            untilTurn = Uniform(0.5f, 3.f);
        }
        // Without this reset the fall speed would keep growing while the walker stands on the
        // floor.
        if (mover->isGrounded() && fall < 0.f)
            fall = 0.f;
        mover->Move(heading * (5.f * dt));
        // Speed is updated before the move, so even a grounded walker is pushed down a little each
        // frame: 9.81 / 60 = 0.16 units per second, or about 0.003 units. The vertical move thus
        // keeps meeting the floor.
        fall += -9.81f * dt;
        mover->Move(Vec3(0.f, fall * dt, 0.f));
    }
};

// Kicks its body back into motion whenever it has come to rest.
struct Kicker : Component {
    Rigidbody* body = nullptr;
    std::minstd_rand rng;
    explicit Kicker(unsigned seed) : rng(seed) {}
    float Uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() - rng.min()) /
                        static_cast<float>(rng.max() - rng.min());
    }
    void Update() override {
        Vec3 p = transform().position();
        // A body that has left the area or dropped below the floor is put back above the middle
        // part. Its velocity is cleared so that it does not carry on with the old fall; its spin
        // is left alone.
        if (p.y < -5.f || std::abs(p.x) > kHalfArea || std::abs(p.z) > kHalfArea) {
            transform().SetPosition(Vec3(Uniform(-20.f, 20.f), 3.f, Uniform(-20.f, 20.f)));
            body->velocity = Vec3(0.f);
        }
        // Besides waking resting bodies, this kicks a moving one with a chance of 1% per frame,
        // about once in 100 frames. The load therefore does not fade as bodies come to rest. A
        // sleeping body skips the chance draw.
        if (body->IsSleeping() || Uniform(0.f, 1.f) < 0.01f) {
            // The vertical part is at least 2, so a kick always lifts the body off the floor as
            // well as pushing it sideways.
            body->AddForce(Vec3(Uniform(-3.f, 3.f), Uniform(2.f, 5.f), Uniform(-3.f, 3.f)),
                           ForceMode::Impulse);
            body->AddTorque(Vec3(Uniform(-1.f, 1.f), Uniform(-1.f, 1.f), Uniform(-1.f, 1.f)),
                            ForceMode::Impulse);
        }
    }
};

// Holds the scene and what the benchmark reads from it. The zone counters are plain pointers to
// components of that scene and are valid only as long as it lives.
struct Arena {
    std::unique_ptr<Scene> scene;
    PhysicsWorld* world = nullptr;
    // Overwritten by each physics step, so it has to be read after every scene step before the
    // next one.
    double lastPhysicsSeconds = 0.0;
    std::vector<ZoneCounter*> zones;

    void Build(int triggers, int movers, int bodies) {
        Statics::ResetAll();
        scene = std::make_unique<Scene>("bench");
        world = PhysicsWorld::Attach(*scene);
        // The scene runs this hook inside its own step, which makes the physics time a part of the
        // frame time. The hook captures this, so the arena must stay at its address once built.
        scene->SetPhysicsStep([this] {
            auto t0 = Clk::now();
            world->Step(Clock::deltaTime);
            lastPhysicsSeconds = std::chrono::duration<double>(Clk::now() - t0).count();
        });
        std::mt19937 rng(1234);
        // Keeps starting positions within 48 units of the centre, on the near side of the walkers'
        // turning line.
        std::uniform_real_distribution<float> coord(-kHalfArea + 2.f, kHalfArea - 2.f);
        std::uniform_real_distribution<float> radius(0.5f, 1.5f);

        GameObject* floor = scene->CreateGameObject("floor");
        floor->tag = "Ground";
        floor->transform().SetPosition(Vec3(0.f, -0.5f, 0.f));
        // 120 units wide, reaching 60 from the centre, so there is still floor under bodies that
        // roll just past the 50 limit.
        floor->AddComponent<BoxCollider>(Vec3(2.f * kHalfArea + 20.f, 1.f, 2.f * kHalfArea + 20.f));
        for (int i = 0; i < 20; ++i) {
            GameObject* box = scene->CreateGameObject("crate");
            box->transform().SetPosition(Vec3(coord(rng), 0.5f, coord(rng)));
            box->AddComponent<BoxCollider>(Vec3(2.f, 1.f, 2.f));
        }
        for (int i = 0; i < triggers; ++i) {
            GameObject* zone = scene->CreateGameObject("zone");
            zone->transform().SetPosition(Vec3(coord(rng), 1.f, coord(rng)));
            // The second argument makes the sphere a trigger; the props' spheres further down
            // leave it out and collide.
            zone->AddComponent<SphereCollider>(radius(rng), true);
            zones.push_back(zone->AddComponent<ZoneCounter>());
        }
        for (int i = 0; i < movers; ++i) {
            GameObject* go = scene->CreateGameObject("walker");
            go->tag = "Player";
            go->transform().SetPosition(Vec3(coord(rng), 0.f, coord(rng)));
            auto* mover = go->AddComponent<CharacterMover>();
            // The walker's position is at its feet on y = 0, so its shape is centred 1 unit
            // higher.
            mover->center = Vec3(0.f, 1.f, 0.f);
            // Seeds start at 1 because this generator treats 0 as 1, which would give the first
            // two walkers the same path.
            go->AddComponent<Wanderer>(static_cast<unsigned>(i + 1))->mover = mover;
        }
        for (int i = 0; i < bodies; ++i) {
            GameObject* go = scene->CreateGameObject("prop");
            go->tag = "Props";
            go->transform().SetPosition(Vec3(coord(rng), 2.f, coord(rng)));
            go->AddComponent<SphereCollider>(0.4f);
            auto* body = go->AddComponent<Rigidbody>();
            // Starting at 1000 keeps these seeds apart from the walkers' seeds as long as there
            // are no more than 999 walkers.
            go->AddComponent<Kicker>(static_cast<unsigned>(1000 + i))->body = body;
        }
    }
    long long Reports() const {
        long long n = 0;
        for (const ZoneCounter* z : zones)
            n += z->enters + z->stays + z->exits;
        return n;
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    const int triggers = static_cast<int>(state.range(0));
    const int movers = static_cast<int>(state.range(1));
    const int bodies = static_cast<int>(state.range(2));
    Arena arena;
    arena.Build(triggers, movers, bodies);
    // Ten seconds of play also let the bodies drop from their starting height and the zones
    // collect their first contacts.
    for (int i = 0; i < 600; ++i)
        arena.scene->Step(kDt);  // warm up: buffers reach size

    std::vector<double> frame, physics;
    frame.reserve(static_cast<size_t>(state.max_iterations));
    physics.reserve(static_cast<size_t>(state.max_iterations));
    // Taken after the warm-up, so the average per frame covers the measured frames alone.
    long long reportsBefore = arena.Reports();
    allocationCount = 0;
    for (auto _ : state) {
        countAllocations = true;
        auto t0 = Clk::now();
        arena.scene->Step(kDt);
        double seconds = std::chrono::duration<double>(Clk::now() - t0).count();
        countAllocations = false;
        frame.push_back(seconds * 1e6);
        // The value left by the hook during the step just timed, which pairs each physics sample
        // with its frame.
        physics.push_back(arena.lastPhysicsSeconds * 1e6);
        state.SetIterationTime(seconds);
    }
    // Read before the pair list below is filled, though counting is already off by then.
    long long allocations = allocationCount.load();
    double reportsPerFrame =
        static_cast<double>(arena.Reports() - reportsBefore) / static_cast<double>(frame.size());
    std::vector<std::pair<Collider*, Collider*>> pairs;
    arena.world->TriggerPairs(pairs);

    state.counters["frame_median_us"] = Percentile(frame, 0.5);
    state.counters["frame_p99_us"] = Percentile(frame, 0.99);
    state.counters["physics_median_us"] = Percentile(physics, 0.5);
    state.counters["physics_p99_us"] = Percentile(physics, 0.99);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["pairs"] = static_cast<double>(pairs.size());
    std::printf(
        "\n%d triggers, %d movers, %d rigid bodies, %zu frames:\n"
        "  whole frame    median %8.1f us   p99 %8.1f us\n"
        "  physics step   median %8.1f us   p99 %8.1f us\n"
        "  trigger pairs at the end %zu, zone reports per frame %.1f\n"
        "  heap allocations during the measured frames: %lld\n",
        triggers, movers, bodies, frame.size(), Percentile(frame, 0.5), Percentile(frame, 0.99),
        Percentile(physics, 0.5), Percentile(physics, 0.99), pairs.size(), reportsPerFrame,
        allocations);
    // A single allocation in 3000 frames fails the run. The figures are printed first, so they
    // remain available.
    if (allocations != 0)
        state.SkipWithError("the steady state allocated");
}

// The arguments are triggers, movers and rigid bodies, in the order in which the benchmark reads
// them.
BENCHMARK(BM_PhysicsFrame)
    ->Args({1000, 100, 100})
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
