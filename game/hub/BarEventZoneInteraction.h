#pragma once

#include "game/hub/BarEventZone.h"

// A zone that fills and fires without drawing anything.
class BarEventZoneInteraction : public BarEventZone {};
