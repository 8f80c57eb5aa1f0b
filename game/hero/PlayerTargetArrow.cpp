/*
 * Places the arrow on its target and shows it by distance from its former parent. Setting a target
 * shows nothing by itself; LateUpdate turns the body on.
 */
#include "game/hero/PlayerTargetArrow.h"

#include "engine/core/GameObject.h"

void PlayerTargetArrow::SetArrowTarget(engine::Transform* newTarget) {
    target = newTarget;
    if (!newTarget && bodyTransfrom)
        bodyTransfrom->gameObject().SetActive(false);
}

void PlayerTargetArrow::OnCreate() {
    SetArrowTarget(nullptr);
    // The parent has to be read before detaching, since afterwards there is none to read.
    parent = transform().parent();
    transform().SetParent(nullptr, true);
}

void PlayerTargetArrow::LateUpdate() {
    engine::Transform* current = target.Get();
    if (!current) {
        // A target that went away takes the arrow with it.
        if (bodyTransfrom && bodyTransfrom->gameObject().activeSelf())
            SetArrowTarget(nullptr);
        return;
    }
    transform().SetPosition(current->position());
    engine::Transform* from = parent.Get();
    const bool inRange =
        from && glm::distance(from->position(), current->position()) > minDistanceView;
    if (bodyTransfrom && bodyTransfrom->gameObject().activeSelf() != inRange) {
        bodyTransfrom->gameObject().SetActive(inRange);
    }
    // Coming within range drops the target, so walking away again does not bring the arrow back.
    if (!inRange)
        SetArrowTarget(nullptr);
}
