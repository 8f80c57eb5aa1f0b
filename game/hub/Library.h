#pragma once

#include "game/hub/Room.h"

// The Library room.
class Library : public Room {};
