#include "game/combat/Target.h"

#include "engine/core/Transform.h"
#include "game/combat/OffScreenIndicator.h"
#include "game/frame/Installer.h"

OffScreenIndicator* Target::Indicator() {
    // Looked up once: a scene without an indicator simply draws no markers.
    if (!indicatorLookedUp) {
        indicatorLookedUp = true;
        screenIndicator = Installer::Get<OffScreenIndicator>();
    }
    return screenIndicator;
}

void Target::AddTarget() {
    active = true;
    if (OffScreenIndicator* indicator = Indicator())
        indicator->Add(this);
}

void Target::RemoveTarget() {
    active = false;
    if (OffScreenIndicator* indicator = Indicator())
        indicator->Remove(this);
}

void Target::OnDisable() {
    // The indicator never draws a marker for a hidden or destroyed object.
    if (active)
        RemoveTarget();
}

float Target::GetDistance(engine::Vec3 from) const {
    return glm::distance(from, transform().position());
}
