#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box of `size` (full edge lengths, local space), scaled by the lossy scale.
class BoxCollider : public Collider {
public:
    Vec3 size{1.f};

    BoxCollider() = default;
    explicit BoxCollider(const Vec3& s, bool trigger = false) : size(s) { isTrigger = trigger; }

    Shape WorldShape() const override;
    Vec3 Measures() const override { return size; }
};

}  // namespace engine
