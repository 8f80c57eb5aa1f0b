#pragma once

#include "game/combat/Gun.h"

// The soldiers' rifle.
class AssaultRifle : public Gun {};
