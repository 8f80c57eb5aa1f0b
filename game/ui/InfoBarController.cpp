/*
 * Keeps the top strip in step with the panel that is shown alone. UIController's event leads
 * through ReactPanel to Show or Hide, while three other events, for an added mutant, a loaded
 * player and an opened slot, refresh the mutant counter from the training zone.
 */
#include "game/ui/InfoBarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/GameManager.h"
#include "game/frame/UIController.h"
#include "game/progress/MutantsData.h"
#include "game/ui/MutantsCounterView.h"

void InfoBarController::Construct(TrainingZone* zone) {
    trainingZone = zone;
}

void InfoBarController::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &InfoBarController::Construct);
}

void InfoBarController::OnEnable() {
    // Starts hidden, so that the first fitting panel brings the strip in with its slide.
    Hide();
    subscriptions.Add(UIController::ShowUIPanelAloneAction,
                      [this](UIPanelType type) { ReactPanel(type); });
    subscriptions.Add(MutantsData::MutantDataAdded, [this] { UpdateMutantData(); });
    subscriptions.Add(GameManager::PlayerLoadedAction, [this] { UpdateMutantData(); });
    subscriptions.Add(TrainingZone::OnOpenedSlotAction, [this] { UpdateMutantData(); });
}

void InfoBarController::OnDisable() {
    subscriptions.Clear();
}

bool InfoBarController::ShowsOver(UIPanelType type) {
    switch (type) {
        case UIPanelType::Game:
        case UIPanelType::Store:
        case UIPanelType::FillResources:
        case UIPanelType::UpgradeMutants:
            return true;
        default:
            return false;
    }
}

void InfoBarController::ReactPanel(UIPanelType type) {
    if (ShowsOver(type))
        Show();
    else
        Hide();
}

void InfoBarController::Show() {
    if (!container)
        return;
    // Slides only when coming from hidden; going from Game to Store leaves the strip where it is.
    if (!container->gameObject().activeSelf() && topBarContainer) {
        engine::RectTransform* strip = topBarContainer;
        engine::Tweens::Kill(strip);
        // Anchored y runs from 200 to -50 in 0.4 s, then on to the resting -128 in 0.15 s.
        strip->anchoredPosition = engine::Vec2(0.f, SlideStartY);
        engine::Tweens::AnchorPosY(*strip, SlideOvershootY, 0.4f).OnComplete([strip] {
            engine::Tweens::AnchorPosY(*strip, SlideRestY, 0.15f);
        });
    }
    container->gameObject().SetActive(true);
}

void InfoBarController::Hide() {
    if (container)
        container->gameObject().SetActive(false);
}

void InfoBarController::UpdateMutantData() {
    // An event may come before the zone is injected; the counter is then left as it is.
    if (mutantsCounterView && trainingZone)
        mutantsCounterView->Set(trainingZone->AvialableSlotsCount());
}
