#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and locks a whole subtree of interface elements.
class CanvasGroup : public Component {
public:
    float alpha = 1.f;  // 0 (invisible) to 1; values outside are read as clamped
    bool interactable = true;
    bool blocksRaycasts = true;
    // When set, groups further up do not affect this subtree.
    bool ignoreParentGroups = false;

    // alpha clamped to [0, 1] (0 for NaN).
    float ClampedAlpha() const;
    // Product of the clamped alphas of this group and of the enabled groups above it (up to
    // one that ignores its parents).
    float EffectiveAlpha() const;
};

}  // namespace engine
