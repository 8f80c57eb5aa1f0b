/*
 * Gives the soldier its dead look on entering the state.
 */
#include "game/combat/SoldierDeathState.h"

#include "game/combat/Soldier.h"

void SoldierDeathState::Enter() {
    soldier->SetMaterial(MaterialType::Dead);
}
