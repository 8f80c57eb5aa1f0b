#pragma once

#include <string>
#include <vector>

#include "app/desktop/TextLayout.h"
#include "engine/math/Vec.h"
#include "engine/ui/Button.h"

class SceneLists;
namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

// What a person sees of the screen interface this frame: every visible button, text and image
// of the screen canvases (world-space labels apart), with its box in window pixels (origin top
// left, y down; for a text the box of its glyphs). The same walk as the drawing: inactive
// objects and canvas groups faded out are skipped. The window writes it to the trace when the
// panel shown alone changes; the layout tests hold it against the window's edges.
class UiWidgets {
public:
    enum class Kind { Button, Text, Image };
    struct Widget {
        const engine::GameObject* object = nullptr;
        // The canvas child the widget lies under (a panel, the HUD bar, ...).
        const engine::GameObject* top = nullptr;
        Kind kind = Kind::Image;
        engine::Button::Role role = engine::Button::Role::None;
        bool interactable = true;
        float alpha = 1.f;  // the canvas groups' fade
        engine::Vec2 min{0.f}, max{0.f};

        engine::Vec2 Size() const { return max - min; }
    };

    // Lists the widgets of every screen canvas of `lists` on a window of `screen` pixels.
    void Collect(const SceneLists& lists, engine::Vec2 screen, TextLayout::Measure measure);
    const std::vector<Widget>& Widgets() const { return widgets; }

    // The trace line's members for the panel `panel`: `"panel":"Store","widgets":[...]`.
    std::string TraceFields(const std::string& panel) const;

    static const char* KindName(Kind kind);

private:
    void CollectCanvas(const engine::Canvas& canvas, engine::Vec2 screen,
                       TextLayout::Measure measure);

    std::vector<Widget> widgets;
    TextLayout::Result layout;
};
