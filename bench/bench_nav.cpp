// Navigation costs on a hub-sized level: a 40 x 40 floor with 20 obstacles (walls and
// furniture). Measures the mesh build (at most 50 ms), path queries per second, and the frame
// cost of a crowd of 8 agents that wander between random points, setting their destination
// every frame as the game's workers do. Prints medians and 99th percentiles and counts heap
// allocations during the measured frames.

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
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Clock.h"

#include "bench/support/CountingAllocator.h"
#include "bench/support/Percentile.h"

using bench::allocationCount;
using bench::countAllocations;

namespace {

using bench::Percentile;

using namespace engine;
using Clk = std::chrono::steady_clock;

// One step is a sixtieth of a second, so the 600 warm-up steps of the crowd stand for 10 s and its
// 6000 measured frames for 100 s of play.
constexpr float kDt = 1.f / 60.f;
// Only the median is held against this limit, so one slow build shows up in the p99 and max
// figures without failing the run.
constexpr double kBuildBudgetMs = 50.0;

// The hub: a floor, outer walls, room walls with door gaps, and furniture.
void BuildHub(Scene& scene) {
    // Takes the centre and the full size of the box, not half extents: a wall centred at 20.5 and
    // 1 thick has its inner face at 20, flush with the edge of the 40-wide floor.
    auto box = [&scene](const char* name, Vec3 center, Vec3 size, const char* tag = "Untagged") {
        GameObject* go = scene.CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(center);
        go->AddComponent<BoxCollider>(size);
    };
    // Centred half its height below zero, so the walkable top lies at y = 0. The walls, the
    // furniture and the sampled points all count on that level.
    box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(40.f, 1.f, 40.f), "Ground");
    // Outer walls (4).
    box("wall", Vec3(0.f, 1.5f, 20.5f), Vec3(42.f, 3.f, 1.f));
    // The two walls along x are 42 long and reach past the 40-long side walls, which closes the
    // corners.
    box("wall", Vec3(0.f, 1.5f, -20.5f), Vec3(42.f, 3.f, 1.f));
    box("wall", Vec3(20.5f, 1.5f, 0.f), Vec3(1.f, 3.f, 40.f));
    box("wall", Vec3(-20.5f, 1.5f, 0.f), Vec3(1.f, 3.f, 40.f));
    // Room walls with doorways (6).
    box("room", Vec3(-12.f, 1.5f, 6.f), Vec3(12.f, 3.f, 0.5f));
    // The pair spans x from -18 to -6 and from 6 to 18. That leaves a 12-wide opening in the
    // middle and a 2-wide passage at either outer wall.
    box("room", Vec3(12.f, 1.5f, 6.f), Vec3(12.f, 3.f, 0.5f));
    // Runs from z = 9 to z = 20, touching the outer wall. The doorway is what remains between z =
    // 9 and the face of the cross wall at 6.25.
    box("room", Vec3(-6.f, 1.5f, 14.5f), Vec3(0.5f, 3.f, 11.f));
    box("room", Vec3(6.f, 1.5f, 14.5f), Vec3(0.5f, 3.f, 11.f));
    box("room", Vec3(-12.f, 1.5f, -8.f), Vec3(12.f, 3.f, 0.5f));
    box("room", Vec3(12.f, 1.5f, -8.f), Vec3(12.f, 3.f, 0.5f));
    // Furniture: desks, shelves, terminals (10), one of them turned.
    const Vec3 spots[] = {{-15.f, 0.f, 12.f}, {-10.f, 0.f, 16.f}, {15.f, 0.f, 12.f},
                          {10.f, 0.f, 16.f},  {0.f, 0.f, 12.f},   {-14.f, 0.f, -14.f},
                          {14.f, 0.f, -14.f}, {0.f, 0.f, -14.f},  {-8.f, 0.f, -1.f},
                          {8.f, 0.f, -1.f}};
    // The spots are floor positions; half the desk height is added so that the desk stands on the
    // floor instead of sinking into it.
    for (const Vec3& s : spots)
        box("desk", s + Vec3(0.f, 0.5f, 0.f), Vec3(2.5f, 1.f, 1.2f));
    // Built without the helper because that sets no rotation. At 35 degrees its sides follow
    // neither axis, so the mesh must also handle a slanted outline.
    GameObject* turned = scene.CreateGameObject("terminal");
    turned->transform().SetPosition(Vec3(0.f, 1.f, 2.f));
    turned->transform().SetEulerAngles(Vec3(0.f, 35.f, 0.f));
    turned->AddComponent<BoxCollider>(Vec3(3.f, 2.f, 1.f));
}

// The level shared by the three benchmarks. It owns the scene and keeps a plain pointer to the
// navigation world attached to it, so that pointer must not be used once the scene is gone.
struct Hub {
    std::unique_ptr<Scene> scene;
    NavWorld* world = nullptr;
    std::vector<NavBuildSource> sources;

    // Statics are reset before the new scene exists, so the reset cannot undo its set-up. The cell
    // size must be in place before Build(), which the constructor leaves to each benchmark.
    explicit Hub(float cellSize) {
        Statics::ResetAll();
        scene = std::make_unique<Scene>("hub");
        world = NavWorld::Attach(*scene);
        world->settings().cellSize = cellSize;
        BuildHub(*scene);
        // The list serves the source count in the report; Build() does not receive it.
        world->CollectSources(sources);
    }
};

void BM_NavMeshBuild(benchmark::State& state) {
    // Benchmark arguments are integers, so the cell size comes in hundredths: 25 becomes 0.25.
    const float cellSize = static_cast<float>(state.range(0)) / 100.f;
    Hub hub(cellSize);
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clk::now();
        bool ok = hub.world->Build();  // from the scene, colliders gathered as at a level load
        double seconds = std::chrono::duration<double>(Clk::now() - t0).count();
        // SkipWithError does not leave the loop by itself, hence the return.
        if (!ok) {
            state.SkipWithError("the build failed");
            return;
        }
        ms.push_back(seconds * 1e3);
        // Reports the measured build alone, leaving the bookkeeping around it out of the library's
        // timing as well.
        state.SetIterationTime(seconds);
    }
    double median = Percentile(ms, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["polygons"] = hub.world->Mesh().PolygonCount();
    std::printf(
        "\nnavigation mesh build, 40 x 40 floor, %zu sources, cell %.2f: %d polygons\n"
        "  median %.2f ms   p99 %.2f ms   max %.2f ms   (budget %.0f ms)\n",
        hub.sources.size(), cellSize, hub.world->Mesh().PolygonCount(), median,
        Percentile(ms, 0.99), Percentile(ms, 1.0), kBuildBudgetMs);
    if (median > kBuildBudgetMs)
        state.SkipWithError("the build is over its budget");
}

// The iteration count is fixed, so the percentiles of each cell size rest on the same 40 builds.
BENCHMARK(BM_NavMeshBuild)
    ->Arg(20)
    ->Arg(25)
    ->Arg(30)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_PathQuery(benchmark::State& state) {
    Hub hub(0.25f);
    hub.world->Build();
    const NavMesh& mesh = hub.world->Mesh();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-19.f, 19.f);
    std::vector<Vec3> points;
    // Points with no mesh within 1 unit are dropped and drawn again until 512 are found. The range
    // of 19 stays inside the walls, whose faces are at 20.
    while (points.size() < 512) {
        Vec3 p;
        if (mesh.SamplePosition(Vec3(coord(rng), 0.f, coord(rng)), 1.f, p))
            points.push_back(p);
    }
    std::vector<Vec3> corners;
    // Reserved before counting starts, so a path of up to kMaxCorners corners fits without growing
    // the vector.
    corners.reserve(NavMesh::kMaxCorners);
    size_t i = 0;
    long long found = 0, cornerCount = 0;
    allocationCount = 0;
    countAllocations = true;
    for (auto _ : state) {
        const Vec3& a = points[i % points.size()];
        // Spreads the goals over the table: query 0 goes from point 0 to 3, query 100 from 100 to
        // 703 % 512 = 191. The two indices differ by 6i + 3, which is odd, while the table size is
        // even, so they never coincide.
        const Vec3& b = points[(i * 7 + 3) % points.size()];
        ++i;
        // A query without a path still counts as an item processed, but stays out of the corner
        // average.
        if (mesh.CalculatePath(a, b, corners)) {
            ++found;
            cornerCount += static_cast<long long>(corners.size());
        }
        benchmark::DoNotOptimize(corners.data());
    }
    countAllocations = false;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["corners_per_path"] =
        found ? static_cast<double>(cornerCount) / static_cast<double>(found) : 0.0;
    // This is the total over the whole run, not a figure per query.
    state.counters["allocations"] = static_cast<double>(allocationCount.load());
}

BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

// Wanders between random points of the mesh, setting its destination every frame.
struct Wanderer : Component {
    // The agent and the points must be set before the first scene step, since Update() uses both
    // unchecked. The points are borrowed from the benchmark.
    NavAgent* agent = nullptr;
    const std::vector<Vec3>* points = nullptr;
    size_t next = 0;
    Vec3 goal{0.f};
    long long arrivals = 0;
    void Update() override {
        // With no path yet, the first update picks a goal at once. Later the goal changes within
        // 0.1 of the stopping distance, here 0.2 in all, so an agent halting slightly short still
        // moves on.
        if (!agent->hasPath() || agent->remainingDistance() <= agent->stoppingDistance + 0.1f) {
            goal = (*points)[next % points->size()];
            // 5 shares no factor with the 256 points, so a wanderer goes through the whole table
            // before it repeats a goal.
            next += 5;
            ++arrivals;
        }
        // Set even when the goal is unchanged, because the cost of repeated requests is part of
        // what is measured.
        agent->SetDestination(goal);
    }
};

void BM_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Hub hub(0.25f);
    hub.world->Build();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-19.f, 19.f);
    std::vector<Vec3> points;
    while (points.size() < 256) {
        Vec3 p;
        if (hub.world->Mesh().SamplePosition(Vec3(coord(rng), 0.f, coord(rng)), 1.f, p))
            points.push_back(p);
    }
    std::vector<Wanderer*> wanderers;
    for (int k = 0; k < count; ++k) {
        GameObject* go = hub.scene->CreateGameObject("minion");
        // The stride scatters the crowd: eight agents start at points 0, 31, 62 and so on up to
        // 217, all different entries.
        go->transform().SetPosition(points[static_cast<size_t>(k * 31) % points.size()]);
        auto* agent = go->AddComponent<NavAgent>();
        agent->radius = 0.4f;
        agent->stoppingDistance = 0.1f;
        auto* w = go->AddComponent<Wanderer>();
        w->agent = agent;
        w->points = &points;
        w->next = static_cast<size_t>(k) * 17;
        wanderers.push_back(w);
    }
    // Lets buffers and paths reach their working size, since an allocation in the measured frames
    // fails the run.
    for (int k = 0; k < 600; ++k)
        hub.scene->Step(kDt);  // warm up

    std::vector<double> frame;
    frame.reserve(static_cast<size_t>(state.max_iterations));
    allocationCount = 0;
    for (auto _ : state) {
        // Counting covers just the step and the clock reads; storing the samples happens with it
        // switched off.
        countAllocations = true;
        auto t0 = Clk::now();
        hub.scene->Step(kDt);
        double seconds = std::chrono::duration<double>(Clk::now() - t0).count();
        countAllocations = false;
        frame.push_back(seconds * 1e6);
        state.SetIterationTime(seconds);
    }
    long long allocations = allocationCount.load();
    long long arrivals = 0;
    for (const Wanderer* w : wanderers)
        arrivals += w->arrivals;
    state.counters["frame_median_us"] = Percentile(frame, 0.5);
    state.counters["frame_p99_us"] = Percentile(frame, 0.99);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["arrivals"] = static_cast<double>(arrivals);
    std::printf(
        "\n%d agents wandering on the hub, %zu frames (%.0f s of play):\n"
        "  frame (crowd, agents, wanderers)  median %6.1f us   p99 %6.1f us\n"
        "  destinations reached %lld; heap allocations during the measured frames: %lld\n",
        count, frame.size(), static_cast<double>(frame.size()) * kDt, Percentile(frame, 0.5),
        Percentile(frame, 0.99), arrivals, allocations);
    if (allocations != 0)
        state.SkipWithError("the steady state allocated");
}

BENCHMARK(BM_CrowdFrame)->Arg(8)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
