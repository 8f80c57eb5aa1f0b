/*
 * Connects a hub zone's interaction event to the start of a battle. The subscription lives only
 * while the component is enabled, and its handler loads the level, then requests the panel, then
 * sends the player over.
 */
#include "game/combat/EnterBattleZone.h"

#include "engine/inject/Container.h"
#include "game/combat/BattleZone.h"
#include "game/frame/Installer.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/hub/BarEventZoneCircle.h"

void EnterBattleZone::Construct(BattleZone* battleZone, PlayerController* player) {
    battleZoneRef = battleZone;
    playerControllerRef = player;
}

void EnterBattleZone::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &EnterBattleZone::Construct);
}

void EnterBattleZone::EnterBattle() {
    // A reference that was not injected is looked up on first use and then kept.
    if (!battleZoneRef)
        battleZoneRef = Installer::Get<BattleZone>();
    if (!playerControllerRef)
        playerControllerRef = Installer::Get<PlayerController>();
    // A failed load ends here, before the panel is requested.
    if (!battleZoneRef || !battleZoneRef->LoadLevel())
        return;
    UIController::RequestShowAlone(UIPanelType::ChangeLocation);
    battleZoneRef->SendHeroToLevel(playerControllerRef);
}

void EnterBattleZone::OnEnable() {
    if (eventZone)
        subscriptions.Add(eventZone->OnInteractedAction, [this] { EnterBattle(); });
}

void EnterBattleZone::OnDisable() {
    subscriptions.Clear();
}
