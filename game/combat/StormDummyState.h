#pragma once

#include "game/combat/KindDummyState.h"

// The Storm kind's state; the kinds share their strikes and walking.
class StormDummyState final : public KindDummyState {
public:
    using KindDummyState::KindDummyState;
};
