/*
 * Fills a label with its number or text, then starts it showing. Both Play overloads end in Show,
 * which puts the content back at the bottom, marks the label busy and has the controller start its
 * countdown.
 */
#include "game/combat/HitPointObject.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointController.h"

namespace HitPoints {

void HitPointObject::Play(int count, std::string_view icon) {
    if (textMesh)
        textMesh->text = count > 0 ? "+" + std::to_string(count) : std::to_string(count);
    Show(icon);
}

void HitPointObject::Play(std::string_view text, std::string_view icon) {
    if (textMesh)
        textMesh->text.assign(text);
    Show(icon);
}

void HitPointObject::Show(std::string_view icon) {
    if (iconHit) {
        iconHit->sprite.assign(icon);
        // An empty name turns the image off, so a reused label does not keep its former icon.
        iconHit->SetEnabled(!icon.empty());
    }
    // The label drifts upwards from the bottom while it shows. Only the label moves its content.
    if (ContentContainer)
        ContentContainer->localPosition = engine::Vec3(0.f);
    SetBusy(true);
    // Without a controller the label is filled but gets no rise or countdown.
    if (HitPointController* controller = pool.Get())
        controller->StartShowing(poolIndex, ContentContainer);
}

void HitPointObject::SetBusy(bool busy) {
    isBusy = busy;
    if (HitPointController* controller = pool.Get())
        controller->LabelBusyChanged(poolIndex, busy);
}

}  // namespace HitPoints
