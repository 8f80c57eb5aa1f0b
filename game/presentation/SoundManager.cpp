#include "game/presentation/SoundManager.h"
