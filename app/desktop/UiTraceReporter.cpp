#include "app/desktop/UiTraceReporter.h"

#include <cmath>

#include "app/headless/Trace.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/frame/EnumNames.h"
#include "game/frame/UIController.h"

void UiTraceReporter::Frame(const SceneLists& lists, engine::Vec2 screen,
                            TextLayout::Measure measure, Trace& trace) {
    if (!trace.Active())
        return;
    const UIPanelType current = UIController::CurrencyPanelType;
    // A panel shown and gone again before it came to rest (frames slow under load) still
    // counts as a change: the one shown after it is reported once at rest, even if it is the
    // panel reported last.
    if (waiting ? current != pending : current != reported) {
        pending = current;
        waiting = true;
        steady = 0;
        previous.clear();
    }
    if (!waiting)
        return;
    widgets.Collect(lists, screen, measure);
    if (screen == lastScreen && Same(widgets.Widgets()))
        ++steady;
    else
        steady = 0;
    lastScreen = screen;
    previous = widgets.Widgets();
    if (steady < kSteadyFrames)
        return;
    trace.WriteToFile("ui", widgets.TraceFields(ToString(pending)));
    reported = pending;
    waiting = false;
}

namespace {

// The object of the panel that answers to `type`, or none.
const engine::GameObject* PanelObject(UIPanelType type) {
    for (IInterfacePanel* panel : UIController::InterfacePanels) {
        if (panel && panel->GetUIPanelType() == type) {
            if (auto* component = dynamic_cast<const engine::Component*>(panel))
                return &component->gameObject();
        }
    }
    return nullptr;
}

// Whether a widget lies on a panel other than `shown` (one still fading out).
bool OnOtherPanel(const UiWidgets::Widget& w, const engine::GameObject* shown) {
    if (!w.top || w.top == shown)
        return false;
    for (IInterfacePanel* panel : UIController::InterfacePanels) {
        auto* component = dynamic_cast<const engine::Component*>(panel);
        if (component && &component->gameObject() == w.top)
            return true;
    }
    return false;
}

}  // namespace

bool UiTraceReporter::Same(const std::vector<UiWidgets::Widget>& now) const {
    // The panel has to come to rest and the one shown before it to be gone; the HUD beside it
    // may move (a counter rolling, the stick).
    const engine::GameObject* panel = PanelObject(pending);
    for (const auto& w : now)
        if (OnOtherPanel(w, panel))
            return false;
    std::vector<const UiWidgets::Widget*> a, b;
    for (const auto& w : now)
        if (!panel || w.top == panel)
            a.push_back(&w);
    for (const auto& w : previous)
        if (!panel || w.top == panel)
            b.push_back(&w);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const UiWidgets::Widget& x = *a[i];
        const UiWidgets::Widget& y = *b[i];
        if (x.object != y.object || x.kind != y.kind || x.interactable != y.interactable ||
            std::abs(x.alpha - y.alpha) > 0.01f ||
            glm::any(glm::greaterThan(glm::abs(x.min - y.min), engine::Vec2(0.5f))) ||
            glm::any(glm::greaterThan(glm::abs(x.max - y.max), engine::Vec2(0.5f))))
            return false;
    }
    return true;
}
