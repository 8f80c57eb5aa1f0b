#pragma once

#include "game/hero/ToolSet.h"

// A tool model of the hero's body or of a minion.
class HeroToolSet : public ToolSet {};
