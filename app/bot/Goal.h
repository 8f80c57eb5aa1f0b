#pragma once

#include <string>

#include "engine/math/Vec.h"

namespace engine {
class Object;
}

// What the autoplay player is busy with.
enum class BotJob {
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

const char* BotJobName(BotJob job);
// A ground position as the trace writes it: "[x,z]" to a tenth.
std::string TracePlace(engine::Vec3 p);

// A job with the place it is done at and the object it is about.
struct Goal {
    BotJob job = BotJob::None;
    engine::Vec3 at{0.f};
    float reach = 0.4f;
    float score = -1e9f;
    const engine::Object* what = nullptr;
};

// A target left alone until `until` (game seconds) after a job on it ended.
struct Cooldown {
    const engine::Object* what = nullptr;
    double until = 0;
};
