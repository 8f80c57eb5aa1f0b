/*
 * Places, shows and hides the marker; visibility is switched on the body alone, so this
 * component's own object stays active while hidden.
 */
#include "game/tutorial/TutorialTargetArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void TutorialTargetArrow::Set(const engine::Vec3& position) {
    if (bodyContainer)
        bodyContainer->gameObject().SetActive(true);
    transform().SetPosition(position);
}

void TutorialTargetArrow::Hide() {
    if (bodyContainer)
        bodyContainer->gameObject().SetActive(false);
}

void TutorialTargetArrow::SetCaption(std::string_view caption) {
    (void)caption;
}

void TutorialTargetArrow::OnCreate() {
    // With no parent, the marker does not follow another object's movement between calls to Set.
    transform().SetParent(nullptr, true);
    Hide();
}
