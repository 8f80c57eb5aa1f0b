/*
 * Looks the zone up on each entry and leaves all filtering to it; without a zone nothing happens.
 */
#include "game/combat/BattleStartTrigger.h"

#include "game/combat/BattleZone.h"
#include "game/frame/Installer.h"

void BattleStartTrigger::OnTriggerEnter(engine::Collider& other) {
    if (BattleZone* zone = Installer::Get<BattleZone>())
        zone->OnTriggerEnter(other);
}
