/*
 * Decides whether a press counts and which listeners hear it, reading flags and canvas groups
 * afresh at each call.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && GroupsAllow();
}

bool Button::Reachable() const {
    return isActiveAndEnabled() && GroupsAllow();
}

bool Button::GroupsAllow() const {
    // Starts at the button's own object, so a group beside it counts too.
    for (Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || !group->enabled())
                continue;
            if (!group->interactable)
                return false;
            if (group->ignoreParentGroups)
                return true;
        }
    }
    return true;
}

bool Button::Click() {
    if (!isActiveAndEnabled())
        return false;
    if (!GroupsAllow())
        return false;
    // Tested last, so a button that is disabled or locked by a group stays silent instead of
    // running onRefused.
    if (!interactable) {
        onRefused.Invoke();
        return false;
    }
    onClick.Invoke();
    return true;
}

}  // namespace engine
