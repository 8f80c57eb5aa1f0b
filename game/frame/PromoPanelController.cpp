/*
 * Runs the loading screen from game start until the game panel takes over. GameStartAction leads
 * to ShowPromo, whose request comes back through UIController as Show. Show starts GameLoading,
 * which loads the record, and the bar tween, whose end starts FinallyLoading. Both routines wait
 * for the player data, so preparing the level needs a full bar and a loaded record.
 */
#include "game/frame/PromoPanelController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"
#include "game/frame/UIController.h"
#include "game/progress/PlayerStorage.h"

void PromoPanelController::OnCreate() {
    Init();
}

void PromoPanelController::Init() {
    UIController::Register(this);
}

void PromoPanelController::OnDestroy() {
    UIController::Unregister(this);
}

void PromoPanelController::OnEnable() {
    subscriptions.Add(GameManager::GameStartAction, [this] { ShowPromo(); });
}

void PromoPanelController::OnDisable() {
    subscriptions.Clear();
}

void PromoPanelController::ShowPromo() {
    // An earlier fade-out leaves both groups at alpha 0, so they are made opaque again before the
    // panel is requested.
    if (canvasGroupPromo)
        canvasGroupPromo->alpha = 1.f;
    if (contentGroup) {
        engine::Tweens::Kill(contentGroup);
        contentGroup->alpha = 1.f;
    }
    UIController::RequestShowAlone(UIPanelType::Promo);
}

void PromoPanelController::Show() {
    if (buildVersionText) {
        buildVersionText->text = builVersionPrefixString + engine::Application::version();
    }
    if (panelContainer)
        panelContainer->gameObject().SetActive(true);
    // Clearing the old record first keeps both WaitUntil conditions from passing on data of an
    // earlier run.
    if (playerStorageSO)
        playerStorageSO->SetConcretePlayerData(nullptr);
    if (loadingText)
        loadingText->text = "Loading...";
    if (loadingFill) {
        loadingFill->sizeDelta = engine::Vec2(0.f, loadingFillHeight);
        engine::Tweens::SizeDelta(*loadingFill, engine::Vec2(loadingFillWidth, loadingFillHeight),
                                  barDuration)
            .OnComplete([this] { StartRoutine(FinallyLoading()); });
    }
    StartRoutine(GameLoading());
}

void PromoPanelController::Hide() {
    if (panelContainer)
        panelContainer->gameObject().SetActive(false);
}

engine::Routine PromoPanelController::GameLoading() {
    co_await engine::Wait(0.1f);
    if (playerStorageSO)
        playerStorageSO->LoadPlayer();
    if (loadingText)
        loadingText->text = "Loading player...";
    co_await engine::WaitUntil(
        [this] { return playerStorageSO && playerStorageSO->ConcretePlayerData(); });
    if (auto* manager = Installer::Get<GameManager>())
        manager->OnPlayerLoaded();
}

engine::Routine PromoPanelController::FinallyLoading() {
    co_await engine::WaitUntil(
        [this] { return playerStorageSO && playerStorageSO->ConcretePlayerData(); });
    // When the record arrives after the bar is full, both routines wait on the same condition;
    // this pause lets OnPlayerLoaded go out before OnPrepareLevel.
    co_await engine::Wait(0.3f);
    FadeOut();
    if (auto* manager = Installer::Get<GameManager>())
        manager->OnPrepareLevel();
}

void PromoPanelController::FadeOut() {
    if (!canvasGroupPromo)
        return;
    if (contentGroup) {
        engine::Tweens::Kill(contentGroup);
        engine::Tweens::Fade(*contentGroup, 0.f, contentFade).SetEase(engine::Ease::Flash);
    }
    // The backdrop takes 0.5 against 0.15 for the content by default. OnLevelStart is raised
    // before the game panel is requested, and that request also hides this panel.
    engine::Tweens::Fade(*canvasGroupPromo, 0.f, 0.5f).SetEase(engine::Ease::Flash).OnComplete([] {
        if (auto* manager = Installer::Get<GameManager>())
            manager->OnLevelStart();
        UIController::RequestShowAlone(UIPanelType::Game);
    });
}
