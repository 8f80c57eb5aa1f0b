#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

class CineCameraController;

namespace engine {
class Transform;
}  // namespace engine

namespace HitPoints {

class HitPointObject;

// Shows floating numbers and short texts in the world from a pool of labels, and runs the
// labels that show: their content rises and they hide once their time is up. A label that
// would cover one already showing starts above it, so quick numbers over one target stack up
// instead of printing over each other. Quick numbers about one target (the hits it takes)
// merge into the label still showing for it: its number grows by each of them.
class HitPointController : public engine::Component {
public:
    // Labels made in advance.
    int poolSize = 15;
    // Template of a label (its root holds a HitPointObject).
    std::string hitPointTemplate;
    // A number about a target merges into the target's label when it comes at most this long
    // (game time) after the label's last number...
    float mergeGap = 0.5f;
    // ... and the label has shown for less than this.
    float mergeAge = 1.2f;
    // How much a label that takes in a number swells (a share of its text's size), and for how
    // long.
    float mergePunch = 0.25f;
    float mergePunchDuration = 0.2f;

    // Position, count, colour, icon (sprite name, empty for none), scale.
    inline static engine::StaticEvent<engine::Vec3, int, engine::Color, std::string_view, float>
        PlayHitPointAction;
    // Position, text, colour, icon, scale.
    inline static engine::StaticEvent<engine::Vec3, std::string_view, engine::Color,
                                      std::string_view, float>
        PlayHitPointStringAction;
    // A number about a target (the object it is about, then as PlayHitPointAction): one of the
    // same sign, colour and icon that comes quickly after the last about that target adds to
    // the label showing it.
    inline static engine::StaticEvent<const engine::Object*, engine::Vec3, int, engine::Color,
                                      std::string_view, float>
        PlayTargetHitPointAction;

    void Construct(CineCameraController* camera);
    void InjectFrom(engine::inject::Container& container) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    // Rises the content of every showing label and hides those shown for ShowDuration.
    void Update() override;

    void PlayHitPoint(engine::Vec3 position, int count, engine::Color color, std::string_view icon,
                      float scale);
    void PlayHitPoint(engine::Vec3 position, std::string_view text, engine::Color color,
                      std::string_view icon, float scale);
    void PlayHitPoint(const engine::Object* target, engine::Vec3 position, int count,
                      engine::Color color, std::string_view icon, float scale);

    const std::vector<HitPointObject*>& HitPointObjects() const { return _hitPointObjects; }

private:
    friend class HitPointObject;

    HitPointObject* Prepare(engine::Vec3 position, engine::Color color, float scale);
    // The showing label of `target` that a number of `count`, `color` and `icon` merges into,
    // or none.
    HitPointObject* MergingLabel(const engine::Object* target, int count, engine::Color color,
                                 std::string_view icon) const;
    // Adds `count` to the number of the showing label `index`.
    void Merge(size_t index, int count);
    HitPointObject* GetFree();
    HitPointObject* Create();
    // Called by a label of the pool when it starts or stops showing.
    void LabelBusyChanged(size_t index, bool busy);
    // Called by a label of the pool when it is played: its rise and its countdown start over.
    void StartShowing(size_t index, engine::Transform* content);
    // One frame of a showing label: its rise, then its hiding once its time is up.
    void StepShowing(size_t index, long long frame, double delta);

    // What the frame steps for a showing label. The rise of the content goes as a tween of
    // ShowDuration would: counting from the frame after the one it began in, reaching RiseHeight
    // exactly at its end, above the lift the label was given when it began.
    struct Showing {
        engine::Transform* content = nullptr;  // the label's ContentContainer
        double riseElapsed = 0.0;
        double hideAt = 0.0;  // game time at which the label hides
        long long riseFrame = 0;
        bool rising = false;
        // How far above the label's origin its content starts, clear of the labels shown
        // before it.
        float lift = 0.f;
        engine::Vec3 origin{0.f};  // where the label was placed
        engine::Vec3 up{0.f};      // the way its content rises, in the world
        // What its content covers in the label's plane, x towards the right of the screen.
        engine::Vec2 min{0.f}, max{0.f};
        // The target its number is about (none for the others), the sum shown, its colour,
        // and the game time of its latest number.
        engine::Ref<const engine::Object> target;
        int count = 0;
        engine::Color color{1.f, 1.f, 1.f, 1.f};
        double lastHit = 0.0;
        bool punched = false;  // its text has swelled since it began
    };
    // How labels are seen: from `eye` along `forward`, with `right` and `up` across; with
    // `perspective` a farther label looks smaller.
    struct View {
        engine::Vec3 eye{0.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f}, forward{0.f, 0.f, 1.f};
        bool perspective = false;
    };
    // How the label `placed` is seen now.
    View CurrentView(const engine::Transform& placed) const;
    // Lays out the content of the label `index` and keeps what it covers, as seen in `view`.
    void Measure(size_t index, const View& view);
    // How far the content of the label that starts showing must be lifted so that, rising, it
    // stays clear of every other showing label until they hide, as seen in `view`.
    float Lift(size_t index, const View& view);
    // The height the content of a label has risen after `elapsed` seconds of showing.
    static float RiseAt(double elapsed);
    // Sets or clears the label's bit in a set of one bit per label.
    static void SetBit(std::vector<uint64_t>& bits, size_t index, bool set);

    std::vector<HitPointObject*> _hitPointObjects;
    // One bit per label of the pool, set while it is free, so that the first free label is
    // found a word of 64 labels at a time.
    std::vector<uint64_t> freeLabels;
    // Beside each label of the pool, in pool order, so that the frame walks one array.
    std::vector<Showing> showing;
    // One bit per label of the pool, set from its Play until it hides: the labels Update steps.
    std::vector<uint64_t> showingLabels;
    std::vector<size_t> nearLabels;  // Lift's list of the labels it compares with (reused)
    CineCameraController* cameraController = nullptr;
    engine::Subscriptions subscriptions;
};

}  // namespace HitPoints
