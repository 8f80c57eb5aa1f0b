/*
 * Lists the visible buttons, texts and images of the screen canvases as boxes in window pixels,
 * and turns that list into JSON members. Collect picks and orders the outermost canvases,
 * CollectCanvas sets up a Walk for each, and Walk::Visit goes down the object tree, carrying the
 * frame and the fade from parent to child and appending to the shared list. TraceFields reads that
 * list, so Collect has to run first and the objects it points at must still be alive.
 */
#include "app/desktop/UiWidgets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/desktop/SceneLists.h"
#include "app/desktop/UiLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;

// The state one canvas's walk shares across all its objects; out and layout point into the
// UiWidgets that started it, so a Walk must not outlive that call.
struct Walk {
    engine::Vec2 screen;
    float scale = 1.f;
    TextLayout::Measure measure = nullptr;
    std::vector<UiWidgets::Widget>* out = nullptr;
    TextLayout::Result* layout = nullptr;

    // A point of the element's units in window pixels.
    Vec2 Pixel(const UiLayout::Frame& frame, Vec2 p) const {
        // Root units count y upwards and the window counts it downwards. With scale 2 and a window
        // 1080 high, root point (100, 500) lands on pixel (200, 80).
        const Vec2 root = frame.ToRoot(p);
        return Vec2(root.x * scale, screen.y - root.y * scale);
    }
    void Box(const UiLayout::Frame& frame, Vec2& lo, Vec2& hi) const {
        lo = Vec2(FLT_MAX);
        hi = Vec2(-FLT_MAX);
        // All four corners are taken because the y flip swaps top and bottom, and a turned frame
        // can have its extremes at any of them.
        for (Vec2 corner : {frame.min, Vec2(frame.max.x, frame.min.y), frame.max,
                            Vec2(frame.min.x, frame.max.y)}) {
            const Vec2 p = Pixel(frame, corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }

    // Parents are appended before their children. The fade comes by value: a group changes it for
    // this object and those below, not for siblings.
    void Visit(const engine::GameObject& object, const engine::GameObject* top,
               const UiLayout::Frame& parent, float alpha) const {
        if (!object.activeSelf())
            return;
        const UiLayout::Frame frame = UiLayout::Child(parent, object, false);
        bool blocks = true;
        for (const auto& component : object.Components()) {
            if (auto* group = dynamic_cast<const engine::CanvasGroup*>(component.get());
                group && group->enabled()) {
                // With a parent fade of 0.5 and a group at 0.5 the result is 0.25, or 0.5 if the
                // group ignores its parents.
                alpha = group->ignoreParentGroups ? group->ClampedAlpha()
                                                  : alpha * group->ClampedAlpha();
                blocks = group->blocksRaycasts;
            }
        }
        if (alpha <= 0.002f)
            return;
        for (const auto& component : object.Components()) {
            const engine::Component* c = component.get();
            if (!c->enabled())
                continue;
            UiWidgets::Widget w;
            w.object = &object;
            w.top = top;
            w.alpha = alpha;
            if (auto* image = dynamic_cast<const engine::Image*>(c)) {
                if (!UiLayout::Paints(*image))
                    continue;
                w.kind = UiWidgets::Kind::Image;
                Box(frame, w.min, w.max);
            } else if (auto* text = dynamic_cast<const engine::Text*>(c)) {
                if (text->text.empty())
                    continue;
                // Window y runs down, so the frame's upper left corner uses max.y and the lower
                // right one min.y.
                const Vec2 a = Pixel(frame, Vec2(frame.min.x, frame.max.y));
                const Vec2 b = Pixel(frame, Vec2(frame.max.x, frame.min.y));
                // The length of one element unit in pixels, measured through the frame so that its
                // own scaling counts as well as the canvas scale.
                const Vec2 unit =
                    Pixel(frame, frame.Centre() + Vec2(1.f, 0.f)) - Pixel(frame, frame.Centre());
                const auto runs = text->Runs();
                TextLayout::Lay(*text, runs, glm::length(unit), a, b, measure, *layout);
                if (layout->Empty())
                    continue;
                w.kind = UiWidgets::Kind::Text;
                w.min = layout->min;
                w.max = layout->max;
            } else if (auto* button = dynamic_cast<const engine::Button*>(c)) {
                if (!blocks)
                    continue;
                w.kind = UiWidgets::Kind::Button;
                w.role = button->role;
                w.interactable = button->IsInteractable();
                Box(frame, w.min, w.max);
            } else {
                continue;
            }
            out->push_back(w);
        }
        for (const engine::Transform* child : object.transform().Children())
            Visit(child->gameObject(), top, frame, alpha);
    }
};

}  // namespace

const char* UiWidgets::KindName(Kind kind) {
    switch (kind) {
        case Kind::Button:
            return "button";
        case Kind::Text:
            return "text";
        case Kind::Image:
            return "image";
    }
    return "image";
}

void UiWidgets::Collect(const SceneLists& lists, Vec2 screen, TextLayout::Measure measure) {
    widgets.clear();
    // Screen canvases in drawing order: by sorting order, then as listed.
    std::vector<const engine::Canvas*> canvases;
    for (const auto& ref : lists.Canvases()) {
        const engine::Canvas* canvas = ref.Get();
        if (!canvas || canvas->IsWorldSpace() || !canvas->enabled() ||
            !canvas->gameObject().activeInHierarchy())
            continue;
        const engine::Transform* parent = canvas->transform().parent();
        // A canvas inside another is reached by the outer one's walk; taking it here as well would
        // list its widgets twice.
        if (parent && parent->gameObject().GetComponentInParent<engine::Canvas>())
            continue;
        canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const engine::Canvas* canvas : canvases)
        CollectCanvas(*canvas, screen, measure);
}

void UiWidgets::CollectCanvas(const engine::Canvas& canvas, Vec2 screen,
                              TextLayout::Measure measure) {
    Walk walk;
    walk.screen = screen;
    walk.measure = measure;
    walk.out = &widgets;
    walk.layout = &layout;
    const UiLayout::Frame root = UiLayout::Root(canvas, screen, walk.scale);
    const engine::GameObject& object = canvas.gameObject();
    // Only the fade is read from the canvas object; its own components are not listed, and each
    // child becomes the top of the widgets below it.
    float alpha = 1.f;
    if (auto* group = object.GetComponent<engine::CanvasGroup>(); group && group->enabled())
        alpha = group->ClampedAlpha();
    if (alpha <= 0.002f)
        return;
    for (const engine::Transform* child : object.transform().Children())
        walk.Visit(child->gameObject(), &child->gameObject(), root, alpha);
}

std::string UiWidgets::TraceFields(const std::string& panel) const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Widget& w : widgets) {
        nlohmann::ordered_json item;
        item["name"] = w.object->name;
        item["kind"] = KindName(w.kind);
        if (w.role == engine::Button::Role::Close)
            item["role"] = "close";
        else if (w.role == engine::Button::Role::Primary)
            item["role"] = "primary";
        const Vec2 size = w.Size();
        // Left, top, width and height. The size is rounded by itself, so a box from 10.4 to 20.6
        // gives 10 and 10, not 10 and 11.
        item["rect"] = {std::lround(w.min.x), std::lround(w.min.y), std::lround(size.x),
                        std::lround(size.y)};
        if (w.kind == Kind::Button)
            item["interactable"] = w.interactable;
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json fields;
    fields["panel"] = panel;
    fields["widgets"] = std::move(list);
    // The members without the braces round them.
    const std::string text = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The object has two members by now, so there is a brace at each end to cut. Bytes that are
    // not valid UTF-8 were replaced in the dump, where the default handler would throw.
    return text.substr(1, text.size() - 2);
}
