#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "engine/nav/NavMesh.h"

namespace engine {
class LineRenderer;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine

class PlayerController;

// A line along the navigation mesh from the hero to a chosen transform, recomputed every
// updateDelay seconds; its points glide to a new path of the same corner count and snap to
// one with a different count.
class TutorialArrowPath : public engine::Component {
public:
    // Editor-set.
    bool useLineRenderer = false;
    float updateDelay = 1.f;
    float smoothMoveLerp = 5.f;
    float height = 2.f;
    // Texture repeats per unit of line length.
    float lineRendererOffset = 2.5f;
    engine::LineRenderer* pathRenderer = nullptr;
    engine::Transform* pointFrom = nullptr;
    engine::Transform* targetTransform = nullptr;

    engine::NavPath path;
    float elapsed = 0.f;
    std::vector<engine::Vec3> resultPath;
    bool isNewCount = false;
    float distance = 0.f;
    // The line material's main texture scale and offset.
    engine::Vec2 textureScale{1.f, 1.f};
    engine::Vec2 textureOffset{0.f, 0.f};

    void Construct(PlayerController* player);
    void InjectFrom(engine::inject::Container& c) override;

    // Level preparation: shows the line when useLineRenderer is set and starts it at the hero.
    void Prepare();
    void SetTargetTransform(engine::Transform* target) { targetTransform = target; }
    // Length of the drawn line (0 for fewer than two points).
    float GetLineDistance();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    PlayerController* playerController = nullptr;
    engine::Subscriptions subscriptions;
};
