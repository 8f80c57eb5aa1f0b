#pragma once

#include "game/hub/Room.h"

// The Training room.
class Training : public Room {};
