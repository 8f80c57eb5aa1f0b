#pragma once

#include <vector>

#include "app/desktop/UiWidgets.h"
#include "game/frame/UIPanelType.h"

class SceneLists;
class Trace;

// Writes a "ui" line to the trace each time the panel shown alone changes, once the panel has
// come to rest (its opening animation over: the widget boxes unchanged for a few frames), with
// every visible widget of the screen canvases in window pixels.
class UiTraceReporter {
public:
    // Frames the widgets must stay put before the panel counts as open.
    static constexpr int kSteadyFrames = 6;

    // Once per drawn frame, after the game steps.
    void Frame(const SceneLists& lists, engine::Vec2 screen, TextLayout::Measure measure,
               Trace& trace);

private:
    bool Same(const std::vector<UiWidgets::Widget>& a) const;

    UiWidgets widgets;
    UIPanelType reported = UIPanelType::None;
    UIPanelType pending = UIPanelType::None;
    bool waiting = false;
    int steady = 0;
    engine::Vec2 lastScreen{0.f};
    std::vector<UiWidgets::Widget> previous;
};
