/*
 * Turns layout faults of an open panel into test failures that name the panel and the window size.
 * AuditPanel requests the panel, lets the session run and confirms which panel is shown, then goes
 * through the size table. For each size, Resize changes the camera and steps frames before Audit
 * collects the widgets and measures their rectangles. The size travels twice, through the camera's
 * pixel fields and as the collector's window argument, so both must come from the same table
 * entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop/FontMetrics.h"
#include "app/desktop/SceneLists.h"
#include "app/desktop/UiWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/frame/EnumNames.h"
#include "game/frame/UIController.h"
#include "tests/support/SessionFixture.h"

namespace {

using engine::Vec2;
using Widget = UiWidgets::Widget;

struct WindowSize {
    const char* name;
    float width, height;
};

// 16:9, 16:10, 4:3 at its smallest, 21:9, 9:16 portrait and 4K.
constexpr WindowSize kSizes[] = {
    {"1280x720", 1280.f, 720.f},   {"1440x900", 1440.f, 900.f},   {"800x600", 800.f, 600.f},
    {"2560x1080", 2560.f, 1080.f}, {"720x1280", 720.f, 1280.f},   {"3840x2160", 3840.f, 2160.f},
    {"1024x768", 1024.f, 768.f},   {"1080x1920", 1080.f, 1920.f},
};

// Walks up the parents and puts each name in front, so a fault reads from the root down, as in
// "Root/Container/Title".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// Each side is clamped at zero so that rectangles apart on both axes don't multiply two negatives
// into a false overlap. Rectangles (0,0)-(100,20) and (90,10)-(200,30) share 10 x 10 = 100; merely
// touching edges give 0.
float OverlapArea(const Widget& a, const Widget& b) {
    const Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
    return std::max(0.f, hi.x - lo.x) * std::max(0.f, hi.y - lo.y);
}

float Area(const Widget& w) {
    return std::max(0.f, w.Size().x) * std::max(0.f, w.Size().y);
}

// A widget without a top object counts as panel content, not HUD.
bool IsHud(const Widget& w) {
    return w.top && (w.top->name == "GamePanel" || w.top->name == "InfoBar");
}

// Every panel of the real game, opened alone on the real content, laid out at several window
// sizes as the window lays it out (the window resized while the panel stays open).
class PanelLayoutAuditTest : public SessionFixture {
protected:
    void SetUp() override {
        Begin();
        session->Start();
        RunUntil(8.0);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
    }

    // Both dimensions are set before any frame runs, so no frame sees a mix of old and new sizes.
    void Resize(const WindowSize& size) {
        camera->pixelWidth = size.width;
        camera->pixelHeight = size.height;
        // The landscape arrangements follow late in the next frame.
        for (int i = 0; i < 2; ++i)
            session->Frame();
    }

    // Widgets of the screen interface as the window would list them now.
    const std::vector<Widget>& Collect(const WindowSize& size) {
        // The lists are synced with the world first, because the collector reads its widgets from
        // them.
        lists.Sync(session->World());
        widgets.Collect(lists, Vec2(size.width, size.height), &FontMetrics::Width);
        return widgets.Widgets();
    }

    // The faults of the current screen at this size, one line each.
    std::vector<std::string> Audit(const WindowSize& size, UIPanelType shown) {
        std::vector<std::string> faults;
        const auto& all = Collect(size);
        const Vec2 window(size.width, size.height);
        const float slack = 1.f;
        for (const Widget& w : all) {
            // One pixel of slack absorbs rounding: in a 1280 wide window a right edge at 1281
            // passes and one at 1281.5 is a fault.
            if (glm::any(glm::lessThan(w.min, Vec2(-slack))) ||
                glm::any(glm::greaterThan(w.max, window + Vec2(slack)))) {
                faults.push_back(std::string(UiWidgets::KindName(w.kind)) + " " +
                                 PathOf(*w.object) + " leaves the window");
            }
        }
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Widget& a = all[i];
                const Widget& b = all[j];
                if (a.kind != UiWidgets::Kind::Text || b.kind != UiWidgets::Kind::Text)
                    continue;
                // The limit is relative to the smaller text, so a short label hidden under a long
                // one still counts. With areas 2000 and 2200, a shared 100 stays under the limit
                // of 200. A text of zero area is never reported.
                if (OverlapArea(a, b) > 0.1f * std::min(Area(a), Area(b))) {
                    faults.push_back("texts " + PathOf(*a.object) + " and " + PathOf(*b.object) +
                                     " overlap");
                }
            }
        }
        // These checks don't apply to the Game panel, whose own widgets are the HUD.
        if (shown != UIPanelType::Game) {
            // The panel's backdrop (its container's image) covers the whole window.
            bool backdrop = false;
            for (const Widget& w : all) {
                if (w.kind == UiWidgets::Kind::Image && w.object->name == "Container" &&
                    !IsHud(w)) {
                    backdrop = glm::all(glm::lessThan(glm::abs(w.min), Vec2(slack))) &&
                               glm::all(glm::lessThan(glm::abs(w.max - window), Vec2(slack)));
                }
            }
            if (!backdrop)
                faults.push_back("no backdrop covers the window");
            for (const Widget& hud : all) {
                if (!IsHud(hud))
                    continue;
                // Images are skipped because the backdrop spans the window and would meet every
                // HUD widget. For the rest there is no tolerance: any positive shared area is a
                // fault.
                for (const Widget& w : all) {
                    if (IsHud(w) || w.kind == UiWidgets::Kind::Image)
                        continue;
                    if (OverlapArea(hud, w) > 0.f) {
                        faults.push_back("HUD " + PathOf(*hud.object) + " lies over " +
                                         PathOf(*w.object));
                    }
                }
            }
        }
        return faults;
    }

    void AuditPanel(UIPanelType type) {
        UIController::RequestShowAlone(type);
        RunUntil(session->Time() + 1.5);
        // Stops here if another panel is showing, since the faults would otherwise be reported
        // under the wrong name. The failures below are non-fatal, so one run lists the faults of
        // all sizes.
        ASSERT_EQ(UIController::CurrencyPanelType.Get(), type);
        for (const WindowSize& size : kSizes) {
            Resize(size);
            for (const std::string& fault : Audit(size, type))
                ADD_FAILURE() << ToString(type) << " at " << size.name << ": " << fault;
        }
    }

    engine::Camera* camera = nullptr;
    SceneLists lists;
    UiWidgets widgets;
};

TEST_F(PanelLayoutAuditTest, TheHudFitsEveryWindow) {
    AuditPanel(UIPanelType::Game);
}

TEST_F(PanelLayoutAuditTest, TheStorePanelFitsEveryWindow) {
    AuditPanel(UIPanelType::Store);
}

TEST_F(PanelLayoutAuditTest, TheMutantPanelFitsEveryWindow) {
    AuditPanel(UIPanelType::UpgradeMutants);
}

TEST_F(PanelLayoutAuditTest, TheBattlePopUpFitsEveryWindow) {
    AuditPanel(UIPanelType::BattlePopUp);
}

TEST_F(PanelLayoutAuditTest, TheResultPanelFitsEveryWindow) {
    AuditPanel(UIPanelType::LevelResult);
}

TEST_F(PanelLayoutAuditTest, TheSettingsPanelFitsEveryWindow) {
    AuditPanel(UIPanelType::Settings);
}

TEST_F(PanelLayoutAuditTest, TheLocationChangeFadeFitsEveryWindow) {
    AuditPanel(UIPanelType::ChangeLocation);
}

}  // namespace
