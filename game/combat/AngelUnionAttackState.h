#pragma once

#include "game/combat/KindUnionAttackState.h"

// The Angel kind's state; the kinds share their strikes and walking.
class AngelUnionAttackState final : public KindUnionAttackState {
public:
    using KindUnionAttackState::KindUnionAttackState;
};
