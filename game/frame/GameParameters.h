#pragma once

#include <glm/vec4.hpp>

#include "game/frame/Balance.h"

// Game-wide parameters: the warning colour (warnings of paying zones, and the damage the
// player's side takes), the colour of the damage the player's side deals, the positive colour,
// and the hero's balance. Colours are (r, g, b, a) in 0..1.
class GameParameters {
public:
    glm::vec4 ColorWarrning{1.f, 0.25f, 0.2f, 1.f};
    glm::vec4 ColorDamageDealt{0.45f, 0.95f, 0.4f, 1.f};
    glm::vec4 ColorPositive{0.3f, 0.85f, 0.35f, 1.f};
    ::Balance Balance;
};
