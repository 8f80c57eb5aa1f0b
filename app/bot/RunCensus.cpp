/*
 * Takes one snapshot of a run for the play report. The process's own memory comes from the
 * operating system, and the rest is read from the scene by looking up each pool's controller and
 * taking the size of its container. Nothing is kept between calls and the scene is only read, so
 * the cost of a census is its lookups and the list of named counts it builds.
 */
#include "app/bot/RunCensus.h"

#include <unistd.h>

#include <fstream>

#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"
#include "game/combat/Gun.h"
#include "game/combat/HitPointController.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/SoundManager.h"
#include "game/resources/EmptyObjectsPool.h"
#include "game/resources/PickUpsPoolController.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesBodyPool.h"

long RunCensus::ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // The first two fields of statm are the total and the resident size, both in pages. The first
    // is read only to reach the second.
    if (!(statm >> pages >> resident))
        return 0;
    // Pages become KiB through the system's page size: 2560 pages of 4096 bytes are 2560 * 4 =
    // 10240 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

PlayReport::Census RunCensus::Take(const engine::Scene& world, double t) {
    PlayReport::Census c;
    c.t = t;
    c.residentKiB = ResidentKiB();
    c.objects = world.ObjectCount();
    // Rows are appended in call order, and a controller the scene lacks still gives a row with 0,
    // so every census has the same names in the same order.
    auto add = [&](const char* name, size_t size) {
        c.pools.push_back({name, static_cast<int>(size)});
    };
    auto* tokens = world.FindObjectOfType<ResourcePoolController>(true);
    add("tokens", tokens ? tokens->ResourceMovers().size() : 0);
    auto* pickUps = world.FindObjectOfType<PickUpsPoolController>(true);
    add("pickUps", pickUps ? pickUps->PickUps().size() : 0);
    auto* bodies = world.FindObjectOfType<ResourcesBodyPool>(true);
    add("bodies", bodies ? bodies->Bodies().size() : 0);
    auto* empties = world.FindObjectOfType<EmptyObjectsPool>(true);
    add("empties", empties ? empties->Objects().size() : 0);
    auto* particles = world.FindObjectOfType<ParticleController>(true);
    add("particles", particles ? particles->Particles().size() : 0);
    auto* hitPoints = world.FindObjectOfType<HitPoints::HitPointController>(true);
    add("hitPoints", hitPoints ? hitPoints->HitPointObjects().size() : 0);
    auto* sound = world.FindObjectOfType<SoundManager>(true);
    add("audioSources", sound ? sound->audioSourceObjects.size() : 0);
    // Bullets have no common pool here: each gun holds its own, so their sizes are summed over the
    // guns found.
    size_t bullets = 0;
    for (const Gun* gun : world.FindObjectsOfType<Gun>(true))
        bullets += gun->bullets.size();
    add("bullets", bullets);
    const engine::NavWorld* nav = engine::NavWorld::For(world);
    add("navAgents", nav ? static_cast<size_t>(nav->AgentCount()) : 0);
    return c;
}
