/*
 * Works out how opaque a group ends up by multiplying clamped alphas up the parent chain, so 0.5
 * under 0.5 gives 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float CanvasGroup::ClampedAlpha() const {
    return std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f);
}

float CanvasGroup::EffectiveAlpha() const {
    float result = ClampedAlpha();
    if (ignoreParentGroups)
        return result;
    // Starts at the parent because this group's own alpha is already in the result, whether or not
    // it is enabled.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        for (const auto& component : t->gameObject().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || !group->enabled())
                continue;
            result *= group->ClampedAlpha();
            if (group->ignoreParentGroups)
                return result;
        }
    }
    return result;
}

}  // namespace engine
