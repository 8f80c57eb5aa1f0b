#pragma once

#include "app/bot/PlayReport.h"

namespace engine {
class Scene;
}

// Counts what a run holds: the process's resident memory, the scene's objects and the size of
// every pool the game grows on demand (tokens, pick-ups, resting bodies, empty markers, particle
// effects, floating numbers, audio sources, bullets, navigation agents).
class RunCensus {
public:
    // Resident set size of this process in KiB (0 where it cannot be read).
    static long ResidentKiB();
    static PlayReport::Census Take(const engine::Scene& world, double t);
};
