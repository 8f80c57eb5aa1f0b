#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// Base of the drawn interface elements (images and labels): a tint colour and whether it
// catches pointer presses. Whether it is drawn is the component's enabled flag.
class Graphic : public Component {
public:
    Color color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;
};

}  // namespace engine
