#pragma once

#include "game/hero/Tools.h"

// The tool holder of the hero's body and of minions.
class HeroTools : public Tools {};
