#pragma once

#include "game/combat/KindDummyState.h"

// The Angel kind's state; the kinds share their strikes and walking.
class AngelDummyState final : public KindDummyState {
public:
    using KindDummyState::KindDummyState;
};
