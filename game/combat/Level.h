#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// A battle level.
class Level : public engine::Component {
public:
    // A level was won or lost.
    inline static engine::StaticEvent<> LevelFinish;
};
