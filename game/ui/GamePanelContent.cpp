/*
 * Ties the game panel's and info bar's components to the names that content uses for them. Each
 * Register call gives a class its name, and the chained calls pair a field name with a pointer to
 * the member it fills. The names are plain strings, so renaming a member in C++ leaves its content
 * name as it was, while changing a string here also calls for a change in the content.
 */
#include "game/ui/GamePanelContent.h"

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/LevelStorage.h"
#include "game/frame/GameStorage.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/ui/GamePanelController.h"
#include "game/ui/InfoBarController.h"
#include "game/ui/LevelDivision.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/MutantsCounterView.h"
#include "game/ui/ProfileView.h"
#include "game/ui/TitleXPItem.h"

void RegisterGamePanelContent(ComponentRegistry& r) {
    // Fields that only hold running state, such as moveHided and showAttackTutorial, are left out,
    // and the joystick and tutorial controller come through Construct.
    r.Register<GamePanelController>("GamePanelController")
        .Field("levelStorageSO", &GamePanelController::levelStorageSO)
        .Field("uiPanelType", &GamePanelController::uiPanelType)
        .Field("panelContainer", &GamePanelController::panelContainer)
        .Field("moveTutorialContainer", &GamePanelController::moveTutorialContainer)
        .Field("attackTutorialContainer", &GamePanelController::attackTutorialContainer)
        .Field("levelProgressionPanel", &GamePanelController::levelProgressionPanel);
    // The level storage is registered here as well as on GamePanelController; the controller
    // doesn't hand its own over, so content has to set both. The division prefab goes through
    // TemplateName, unlike the other members.
    r.Register<LevelProgressionPanel>("LevelProgressionPanel")
        .Field("playerStorageSO", &LevelProgressionPanel::playerStorageSO)
        .Field("levelStorageSO", &LevelProgressionPanel::levelStorageSO)
        .Field("container", &LevelProgressionPanel::container)
        .TemplateName("levelDivisionPrefab", &LevelProgressionPanel::levelDivisionPrefab)
        .Field("divisionsContainer", &LevelProgressionPanel::divisionsContainer)
        .Field("levelText", &LevelProgressionPanel::levelText)
        .Field("worldImage", &LevelProgressionPanel::worldImage)
        .Field("worldNextImage", &LevelProgressionPanel::worldNextImage)
        .Field("divisionSpacing", &LevelProgressionPanel::divisionSpacing);
    // Both heights come from content, so the look of a division can be tuned without touching
    // code.
    r.Register<LevelDivision>("LevelDivision")
        .Field("imageDivision", &LevelDivision::imageDivision)
        .Field("imageCurrency", &LevelDivision::imageCurrency)
        .Field("layoutElement", &LevelDivision::layoutElement)
        .Field("heightDefault", &LevelDivision::heightDefault)
        .Field("heightActive", &LevelDivision::heightActive);
    // The training zone is injected through Construct, and the slide positions are constants of
    // the class, so neither has a field here.
    r.Register<InfoBarController>("InfoBarController")
        .Field("container", &InfoBarController::container)
        .Field("topBarContainer", &InfoBarController::topBarContainer)
        .Field("mutantsCounterView", &InfoBarController::mutantsCounterView);
    // Takes its own player storage reference, as ProfileView and LevelProgressionPanel do; setting
    // one doesn't set the others.
    r.Register<MutantsCounterView>("MutantsCounterView")
        .Field("playerStorageSO", &MutantsCounterView::playerStorageSO)
        .Field("mutantsCounterText", &MutantsCounterView::mutantsCounterText)
        .Field("canvasGroup", &MutantsCounterView::canvasGroup);
    // The XP item is another prefab registered through TemplateName, while its parent container is
    // an ordinary field.
    r.Register<ProfileView>("ProfileView")
        .Field("playerStorageSO", &ProfileView::playerStorageSO)
        .Field("gameStorageSO", &ProfileView::gameStorageSO)
        .Field("mainContainer", &ProfileView::mainContainer)
        .Field("levelText", &ProfileView::levelText)
        .Field("sliderProgress", &ProfileView::sliderProgress)
        .Field("xpCounterText", &ProfileView::xpCounterText)
        .Field("titleXPContainer", &ProfileView::titleXPContainer)
        .TemplateName("titleXPItemPrefab", &ProfileView::titleXPItemPrefab)
        .Field("levelTextFormat", &ProfileView::levelTextFormat);
    // Has a text format of its own, separate from ProfileView's level format.
    r.Register<TitleXPItem>("TitleXPItem")
        .Field("xpText", &TitleXPItem::xpText)
        .Field("rectTransform", &TitleXPItem::rectTransform)
        .Field("canvasGroup", &TitleXPItem::canvasGroup)
        .Field("xpTextFormat", &TitleXPItem::xpTextFormat);
}
