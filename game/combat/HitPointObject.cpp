#include "game/combat/HitPointObject.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointController.h"

namespace HitPoints {

namespace {
// The side of the square a world element without a RectTransform covers, in its own units.
constexpr float kPlainElementSize = 100.f;
// The gap between the icon and the text, as a share of the icon's width.
constexpr float kIconGap = 0.25f;

// Advance widths of the interface font's glyphs, in ems, rounded up by kind of glyph.
float GlyphWidth(char c) {
    if (c >= '0' && c <= '9')
        return 0.64f;
    if (c >= 'A' && c <= 'Z')
        return (c == 'M' || c == 'W') ? 1.f : 0.78f;
    if (c >= 'a' && c <= 'z')
        return (c == 'm' || c == 'w') ? 0.98f : 0.64f;
    switch (c) {
        case ' ':
            return 0.32f;
        case '!':
        case '.':
        case ',':
        case ':':
        case '\'':
            return 0.4f;
        case '+':
        case '=':
        case '<':
        case '>':
            return 0.84f;
        case '-':
            return 0.42f;
        default:
            return 0.8f;
    }
}

// The size an element covers in its parent's units: its rectangle (or the plain square) times
// its scale.
engine::Vec2 ElementSize(const engine::GameObject& object) {
    engine::Vec2 size(kPlainElementSize);
    if (auto* rect = object.GetComponent<engine::RectTransform>())
        size = rect->sizeDelta;
    const engine::Vec3& scale = object.transform().localScale();
    return size * engine::Vec2(scale.x, scale.y);
}
}  // namespace

float HitPointObject::EstimateTextWidth(std::string_view text, float fontSize) {
    float ems = 0.f;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag) {
            ems += GlyphWidth(c);
        }
    }
    return ems * fontSize;
}

HitPointObject::Box HitPointObject::Arrange(float side) {
    Box box;
    bool any = false;
    auto cover = [&](engine::Vec2 centre, engine::Vec2 size) {
        const engine::Vec2 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
        box.min = any ? glm::min(box.min, lo) : lo;
        box.max = any ? glm::max(box.max, hi) : hi;
        any = true;
    };
    engine::Vec2 textCentre(0.f), textSize(0.f);
    if (textMesh && textMesh->enabled() && !textMesh->text.empty()) {
        const engine::Transform& t = textMesh->transform();
        textCentre = engine::Vec2(t.localPosition().x, t.localPosition().y);
        textSize =
            engine::Vec2(EstimateTextWidth(textMesh->text, textMesh->fontSize) * t.localScale().x,
                         textMesh->fontSize * t.localScale().y);
        cover(textCentre, textSize);
    }
    if (iconHit && iconHit->enabled()) {
        engine::Transform& t = iconHit->transform();
        const engine::Vec2 size = ElementSize(iconHit->gameObject());
        const float direction = side < 0.f ? -1.f : 1.f;
        engine::Vec3 at = t.localPosition();
        at.x = textCentre.x + direction * (textSize.x * 0.5f + size.x * kIconGap + size.x * 0.5f);
        t.SetLocalPosition(at);
        cover(engine::Vec2(at.x, at.y), size);
    }
    return box;
}

void HitPointObject::Play(int count, std::string_view icon) {
    SetCount(count);
    Show(icon);
}

void HitPointObject::SetCount(int count) {
    if (textMesh) {
        // Appended rather than `"+" + std::to_string(count)`: GCC 12 at -O3 reports a false
        // -Wrestrict inside that operator+.
        std::string& text = textMesh->text;
        text.clear();
        if (count > 0)
            text += '+';
        text += std::to_string(count);
    }
}

void HitPointObject::Play(std::string_view text, std::string_view icon) {
    if (textMesh)
        textMesh->text.assign(text);
    Show(icon);
}

void HitPointObject::Show(std::string_view icon) {
    if (iconHit) {
        iconHit->sprite.assign(icon);
        iconHit->SetEnabled(!icon.empty());
    }
    // The label drifts upwards from the bottom while it shows. Only the label moves its content.
    if (ContentContainer)
        ContentContainer->SetLocalPosition(engine::Vec3(0.f));
    SetBusy(true);
    if (HitPointController* controller = pool.Get())
        controller->StartShowing(poolIndex, ContentContainer);
}

void HitPointObject::SetBusy(bool busy) {
    isBusy = busy;
    if (HitPointController* controller = pool.Get())
        controller->LabelBusyChanged(poolIndex, busy);
}

}  // namespace HitPoints
