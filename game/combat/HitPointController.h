#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"

class CineCameraController;

namespace HitPoints {

class HitPointObject;

// Shows floating numbers and short texts in the world from a pool of labels.
class HitPointController : public engine::Component {
public:
    // Labels made in advance.
    int poolSize = 15;
    // Template of a label (its root holds a HitPointObject).
    std::string hitPointTemplate;

    // Position, count, colour, icon (sprite name, empty for none), scale.
    inline static engine::StaticEvent<engine::Vec3, int, engine::Color, std::string_view, float>
        PlayHitPointAction;
    // Position, text, colour, icon, scale.
    inline static engine::StaticEvent<engine::Vec3, std::string_view, engine::Color,
                                      std::string_view, float>
        PlayHitPointStringAction;

    void Construct(CineCameraController* camera);
    void InjectFrom(engine::inject::Container& container) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void PlayHitPoint(engine::Vec3 position, int count, engine::Color color, std::string_view icon,
                      float scale);
    void PlayHitPoint(engine::Vec3 position, std::string_view text, engine::Color color,
                      std::string_view icon, float scale);

    const std::vector<HitPointObject*>& HitPointObjects() const { return _hitPointObjects; }

private:
    friend class HitPointObject;

    HitPointObject* Prepare(engine::Vec3 position, engine::Color color, float scale);
    HitPointObject* GetFree();
    HitPointObject* Create();
    // Called by a label of the pool when it starts or stops showing.
    void LabelBusyChanged(size_t index, bool busy);

    std::vector<HitPointObject*> _hitPointObjects;
    // One bit per label of the pool, set while it is free, so that the first free label is
    // found a word of 64 labels at a time.
    std::vector<uint64_t> freeLabels;
    CineCameraController* cameraController = nullptr;
    engine::Subscriptions subscriptions;
};

}  // namespace HitPoints
