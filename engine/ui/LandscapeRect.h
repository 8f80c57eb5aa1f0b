#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class RectTransform;

// Where an element sits on a landscape screen, for arrangements that a portrait screen's
// layout would cramp (a card beside its picture instead of under it). While the main camera's
// screen is wider than high the element's RectTransform takes these values; on a portrait
// screen it takes back the ones it had before. Applied when the element is enabled and late in
// every frame, so a resized window rearranges at once.
class LandscapeRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};

    void OnEnable() override;
    void LateUpdate() override;
    // Takes the arrangement of that orientation now.
    void Apply(bool landscape);
    bool IsLandscape() const { return applied == Orientation::Landscape; }

private:
    enum class Orientation { Unknown, Portrait, Landscape };
    struct Values {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    static Values Read(const RectTransform& rect);
    static void Write(RectTransform& rect, const Values& values);

    Orientation applied = Orientation::Unknown;
    Values portrait{};
};

}  // namespace engine
