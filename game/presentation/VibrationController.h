#pragma once

#include "engine/core/Statics.h"

// The vibration service. For now only its switch: the phone vibrates only while it is on; the
// player storage sets it from the saved settings when the record loads.
class VibrationController {
public:
    inline static engine::StaticValue<bool> CanVibration{true};
};
