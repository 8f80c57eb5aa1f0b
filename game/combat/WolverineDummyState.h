#pragma once

#include "game/combat/KindDummyState.h"

// The Wolverine kind's state; the kinds share their strikes and walking.
class WolverineDummyState final : public KindDummyState {
public:
    using KindDummyState::KindDummyState;
};
