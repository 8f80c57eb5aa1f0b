#pragma once

#include "game/hub/Room.h"

// The Barracks room.
class Barracks : public Room {};
