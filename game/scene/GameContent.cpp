/*
 * Fills one registry by handing it to the engine's registration function, the frame's, and then
 * each subsystem's in turn. The GameAssets constructor calls it once per registry, ahead of
 * LoadContent, because content refers to component types by the names registered here.
 */
#include "game/scene/GameContent.h"

#include "game/combat/BattleContent.h"
#include "game/combat/CombatContent.h"
#include "game/combat/SoldiersContent.h"
#include "game/hero/HeroContent.h"
#include "game/hub/HubZonesContent.h"
#include "game/hub/MinionsContent.h"
#include "game/hub/RoomsContent.h"
#include "game/presentation/CameraContent.h"
#include "game/presentation/PresentationContent.h"
#include "game/resources/ResourcesContent.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/EngineContent.h"
#include "game/scene/FrameContent.h"
#include "game/tutorial/TutorialContent.h"
#include "game/ui/BattlePanelsContent.h"
#include "game/ui/GamePanelContent.h"
#include "game/ui/MutantPanelContent.h"
#include "game/ui/UiContent.h"

void RegisterGameContent(ComponentRegistry& registry) {
    // A subsystem's own function does the work, so a new component type normally needs a change in
    // its folder only. A new subsystem also needs its include and a call in this list.
    RegisterEngineContent(registry);
    RegisterFrameContent(registry);
    RegisterHeroContent(registry);
    RegisterResourcesContent(registry);
    RegisterHubZonesContent(registry);
    RegisterMinionsContent(registry);
    RegisterRoomsContent(registry);
    RegisterUiContent(registry);
    RegisterPresentationContent(registry);
    RegisterSoldiersContent(registry);
    RegisterCombatContent(registry);
    RegisterBattleContent(registry);
    RegisterCameraContent(registry);
    RegisterBattlePanelsContent(registry);
    RegisterMutantPanelContent(registry);
    RegisterGamePanelContent(registry);
    RegisterTutorialContent(registry);
}
