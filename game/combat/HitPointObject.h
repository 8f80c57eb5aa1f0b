#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class Image;
class Transform;
}  // namespace engine

namespace HitPoints {

// One floating label: a number or a short text with an optional icon, shown for 2.4 s.
class HitPointObject : public engine::Component {
public:
    static constexpr float ShowDuration = 2.4f;
    // How far the label rises while it shows.
    static constexpr float RiseHeight = 1.f;

    bool isBusy = false;
    engine::Text* textMesh = nullptr;
    engine::Image* iconHit = nullptr;
    // The part of the label that is scaled.
    engine::Transform* ContentContainer = nullptr;

    bool IsBusy() const { return isBusy; }
    void SetBusy(bool busy) { isBusy = busy; }
    engine::Text* TextMesh() const { return textMesh; }

    // "+7" for positive counts, "-7" / "0" as they are otherwise.
    void Play(int count, std::string_view icon);
    void Play(std::string_view text, std::string_view icon);

    void Update() override;

private:
    void Show(std::string_view icon);

    engine::Tween rise;
    double hideAt = 0.0;
    bool hiding = false;
};

}  // namespace HitPoints
