#pragma once

#include "engine/core/Component.h"

namespace engine {

// Size wishes of an element inside a layout group. A negative value means "not set".
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1.f;
    float minHeight = -1.f;
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    float flexibleWidth = -1.f;
    float flexibleHeight = -1.f;
    int layoutPriority = 1;
};

}  // namespace engine
