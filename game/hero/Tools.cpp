/*
 * Picks the match in the same pass that hides the models and activates it only after the loop, so
 * a later duplicate of the type stays hidden.
 */
#include "game/hero/Tools.h"

#include "engine/core/GameObject.h"
#include "game/hero/ToolSet.h"

ToolSet* Tools::ChangeTools(ToolType type) {
    ToolSet* shown = nullptr;
    for (ToolSet* set : toolSets) {
        if (!set)
            continue;
        set->gameObject().SetActive(false);
        if (!shown && set->HeroToolType == type)
            shown = set;
    }
    if (!shown) {
        CurrencyToolType = ToolType::Hand;
        return nullptr;
    }
    shown->gameObject().SetActive(true);
    CurrencyToolType = shown->HeroToolType;
    return shown;
}
