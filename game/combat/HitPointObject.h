#pragma once

#include <cstddef>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class Text;
class Image;
class Transform;
}  // namespace engine

namespace HitPoints {

class HitPointController;

// One floating label: a number or a short text with an optional icon, shown for 2.4 s. The
// controller whose pool holds the label rises its content and hides it when its time is up (see
// HitPointController::Update), so a label has no per-frame hook of its own.
class HitPointObject : public engine::Component {
public:
    static constexpr float ShowDuration = 2.4f;
    // How far the label rises while it shows.
    static constexpr float RiseHeight = 1.f;

    bool isBusy = false;  // written through SetBusy, so that the controller's pool follows
    engine::Text* textMesh = nullptr;
    engine::Image* iconHit = nullptr;
    // The part of the label that is scaled.
    engine::Transform* ContentContainer = nullptr;

    bool IsBusy() const { return isBusy; }
    void SetBusy(bool busy);
    engine::Text* TextMesh() const { return textMesh; }

    // "+7" for positive counts, "-7" / "0" as they are otherwise.
    void Play(int count, std::string_view icon);
    // Shows `count` as Play does, without starting over: a label that sums quick hits.
    void SetCount(int count);
    void Play(std::string_view text, std::string_view icon);

    // A rectangle in the label's plane.
    struct Box {
        engine::Vec2 min{0.f}, max{0.f};
    };
    // Puts the icon beside the text, clear of it, on the side `side` of the text (-1 towards
    // the label's -x, +1 towards its +x), and returns the rectangle the text and the icon cover
    // in the content's units. The text's width is estimated from its glyphs.
    Box Arrange(float side);
    // The estimated width of `text` in a font of `fontSize`, markup tags left out.
    static float EstimateTextWidth(std::string_view text, float fontSize);

private:
    friend class HitPointController;

    void Show(std::string_view icon);

    engine::Ref<HitPointController> pool;  // the controller whose pool holds the label
    size_t poolIndex = 0;
};

}  // namespace HitPoints
