/*
 * Tells the component registry which battle and transition panels content may create and which of
 * their members it may fill in. Each Register call opens a builder for one type, and the chained
 * calls tie a name used in content to a member. Nothing is created or checked here.
 */
#include "game/ui/BattlePanelsContent.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/ui/BattleTriggerPopUp.h"
#include "game/ui/ChangeLocationPanel.h"
#include "game/ui/FilmPanel.h"
#include "game/ui/LevelResultContent.h"
#include "game/ui/LevelResultPanel.h"
#include "game/ui/RewardItem.h"

void RegisterBattlePanelsContent(ComponentRegistry& r) {
    // The strings are the names content uses and are independent of the C++ members: renaming a
    // member only needs its pointer changed here, while changing a string breaks content that
    // still uses the old one.
    r.Register<LevelResultPanel>("LevelResultPanel")
        .Field("UIPanelType", &LevelResultPanel::UIPanelType)
        .Field("colorTextWin", &LevelResultPanel::colorTextWin)
        .Field("colorTextLose", &LevelResultPanel::colorTextLose)
        .Field("container", &LevelResultPanel::container)
        .Field("canvasGroup", &LevelResultPanel::canvasGroup)
        .Field("resultTitleText", &LevelResultPanel::resultTitleText)
        .Field("buttonGet", &LevelResultPanel::buttonGet)
        .Field("resultContent", &LevelResultPanel::resultContent);
    // The reward item is registered with TemplateName where the others use Field, because the
    // content gives the name of a template there and not a reference to an existing object.
    r.Register<LevelResultContent>("LevelResultContent")
        .Field("playerStorageSO", &LevelResultContent::playerStorageSO)
        .Field("rewardContainer", &LevelResultContent::rewardContainer)
        .TemplateName("rewardItemPrefab", &LevelResultContent::rewardItemPrefab)
        .Field("levelText", &LevelResultContent::levelText)
        .Field("newLevelContainer", &LevelResultContent::newLevelContainer);
    r.Register<RewardItem>("RewardItem")
        .Field("countText", &RewardItem::countText)
        .Field("iconImage", &RewardItem::iconImage);
    r.Register<BattleTriggerPopUp>("BattleTriggerPopUp")
        .Field("UIPanelType", &BattleTriggerPopUp::UIPanelType)
        .Field("container", &BattleTriggerPopUp::container)
        .Field("canvasGroup", &BattleTriggerPopUp::canvasGroup)
        .Field("buttonClose", &BattleTriggerPopUp::buttonClose)
        .Field("buttonAccept", &BattleTriggerPopUp::buttonAccept)
        .Field("buttonCancel", &BattleTriggerPopUp::buttonCancel);
    // This panel and the next spell their type field "uiPanelType", while the panels above use
    // "UIPanelType"; content has to follow the spelling of each.
    r.Register<ChangeLocationPanel>("ChangeLocationPanel")
        .Field("uiPanelType", &ChangeLocationPanel::uiPanelType)
        .Field("panelContainer", &ChangeLocationPanel::panelContainer)
        .Field("waitForHide", &ChangeLocationPanel::waitForHide)
        .Field("fillFullWidth", &ChangeLocationPanel::fillFullWidth)
        .Field("loadingFill", &ChangeLocationPanel::loadingFill)
        .Field("canvasGroup", &ChangeLocationPanel::canvasGroup);
    r.Register<FilmPanel>("FilmPanel")
        .Field("uiPanelType", &FilmPanel::uiPanelType)
        .Field("panelContainer", &FilmPanel::panelContainer)
        .Field("blackFilmContainers", &FilmPanel::blackFilmContainers);
}
