/*
 * Registers the components of the game's frame, such as the boot loader and the panel controllers,
 * with the keys content may set on them.
 */
#include "game/scene/FrameContent.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/BootSceneLoader.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"
#include "game/frame/PromoPanelController.h"
#include "game/frame/UIController.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"

void RegisterFrameContent(ComponentRegistry& r) {
    // Has no keys, but the game scene depends on it: GameScenes::BuildGame looks it up to bind the
    // singletons and inject services, and logs an error if the scene has none.
    r.Register<Installer>("Installer");
    // playerStorageSO refers to an asset rather than a plain value; content writes it as
    // "$PlayerStorage", the name GameAssets registers.
    r.Register<GameManager>("GameManager").Field("playerStorageSO", &GameManager::playerStorageSO);
    r.Register<UIController>("UIController");
    // Content must spell the keys exactly as here, builVersionPrefixString included.
    r.Register<PromoPanelController>("PromoPanelController")
        .Field("uiPanelType", &PromoPanelController::uiPanelType)
        .Field("panelContainer", &PromoPanelController::panelContainer)
        .Field("playerStorageSO", &PromoPanelController::playerStorageSO)
        .Field("canvasGroupPromo", &PromoPanelController::canvasGroupPromo)
        .Field("loadingFill", &PromoPanelController::loadingFill)
        .Field("loadingText", &PromoPanelController::loadingText)
        .Field("buildVersionText", &PromoPanelController::buildVersionText)
        .Field("builVersionPrefixString", &PromoPanelController::builVersionPrefixString)
        .Field("contentGroup", &PromoPanelController::contentGroup)
        .Field("contentFade", &PromoPanelController::contentFade)
        .Field("loadingFillWidth", &PromoPanelController::loadingFillWidth)
        .Field("loadingFillHeight", &PromoPanelController::loadingFillHeight)
        .Field("barDuration", &PromoPanelController::barDuration);
    // loadDelay is the one value with limits, 0 to MaxLoadDelay; gameSceneName is an ordinary
    // field.
    r.Register<BootSceneLoader>("BootSceneLoader")
        .Field("gameSceneName", &BootSceneLoader::gameSceneName)
        .FieldInRange("loadDelay", &BootSceneLoader::loadDelay, 0.f, BootSceneLoader::MaxLoadDelay);
}
