#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine
class PropsManager;

// A level object the hero lifts and throws. Usable -> lifted (Up) -> thrown (MoveTo, hidden)
// -> regrown at its place 3 s later (BeginRestore, when canRestore).
class Props : public engine::Component {
public:
    engine::Transform* bodyContainer = nullptr;
    engine::Collider* mainCollider = nullptr;
    bool canRestore = true;
    PropsManager* propsManager = nullptr;
    engine::Vec3 restorePosition{0.f};
    engine::Vec3 restoreEuler{0.f};
    // Available to be lifted.
    bool CanUse = true;

    void Construct(PropsManager* manager);
    void InjectFrom(engine::inject::Container& c) override;

    // Registers the prop with the manager under mainCollider.
    void Prepare();
    // Lifts the prop to position in 0.3 s, holds it for delay seconds, then calls callback.
    void Up(engine::Vec3 position, float delay, std::function<void()> callback);
    // Throws the prop to position in 0.3 s (shrinking to 0.4), hides it, then calls callback.
    void MoveTo(engine::Vec3 position, std::function<void()> callback);
    void Hide();
    // When canRestore: the prop comes back at its place 3 s later.
    void BeginRestore();
    // Endless rotation shake of the body; StopShake ends it. Other tweens of the body (its
    // regrowth after a restore) run on.
    void PlayShake();
    void StopShake();

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine Restore();

    engine::Tween shake;
};
