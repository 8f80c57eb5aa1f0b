#pragma once

#include <vector>

#include "engine/core/Component.h"

class Target;

// The scene's off-screen indicator: the targets whose markers are drawn, in activation order.
class OffScreenIndicator : public engine::Component {
public:
    void Add(Target* target);
    void Remove(Target* target);
    const std::vector<Target*>& ActiveTargets() const { return targets; }

private:
    std::vector<Target*> targets;
};
