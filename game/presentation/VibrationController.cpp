#include "game/presentation/VibrationController.h"
