/*
 * Builds a small canvas by hand and checks which widgets UiWidgets lists for it, in which window
 * pixels, and what its trace text says about them. The fixture makes a panel holding a close
 * button and a title. Each test syncs SceneLists with the scene, passes the lists to Collect with
 * a window size and a glyph measure, then looks widgets up by name and kind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/desktop/SceneLists.h"
#include "app/desktop/UiWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;

// Ten pixels a glyph at any size, so boxes are easy to work out.
float TenPixelsAGlyph(const char* begin, const char* end, float) {
    // Counts bytes, which equals glyphs only for ASCII text such as "Shop": 4 bytes give 40
    // pixels.
    return 10.f * static_cast<float>(end - begin);
}

class UiWidgetsTest : public ::testing::Test {
protected:
    // Statics are reset before the first object is created, so nothing left by an earlier test
    // reaches this scene.
    void SetUp() override {
        engine::Statics::ResetAll();
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->referenceResolution = Vec2(1080.f, 1920.f);
        panel = Add("Panel", canvas, Vec2(0.f), Vec2(1000.f, 600.f));
        panel->AddComponent<engine::CanvasGroup>();
        panel->AddComponent<engine::Image>()->color = engine::Color{0.1f, 0.1f, 0.2f, 1.f};
        close = Add("CloseButton", panel, Vec2(440.f, 240.f), Vec2(120.f, 120.f));
        close->AddComponent<engine::Button>()->role = engine::Button::Role::Close;
        auto* title = Add("Title", panel, Vec2(0.f, 240.f), Vec2(600.f, 100.f));
        auto* text = title->AddComponent<engine::Text>();
        text->text = "Shop";
        text->fontSize = 60.f;
    }

    // Positions are offsets between centres with y up: the button at (440, 240) in the centred
    // panel has its centre 440 units right of and 240 above the canvas centre.
    engine::GameObject* Add(const char* name, engine::GameObject* parent, Vec2 at, Vec2 size) {
        engine::GameObject* o = scene.CreateGameObject(name);
        o->transform().SetParent(&parent->transform());
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = size;
        return o;
    }

    // Name and kind must both match, as one object may carry several components. The result points
    // into the list of w, so use it before the next Collect.
    const UiWidgets::Widget* Find(const UiWidgets& w, const char* name, UiWidgets::Kind kind) {
        for (const auto& widget : w.Widgets())
            if (widget.object->name == name && widget.kind == kind)
                return &widget;
        return nullptr;
    }

    engine::Scene scene;
    SceneLists lists;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* close = nullptr;
};

// At 1280x720 the canvas is 1920 x 1080 units, two thirds of a pixel each, centred.
TEST_F(UiWidgetsTest, BoxesAreWindowPixelsFromTheTopLeftAndTextsTheirGlyphs) {
    lists.Sync(scene);
    UiWidgets widgets;
    widgets.Collect(lists, Vec2(1280.f, 720.f), &TenPixelsAGlyph);

    const auto* button = Find(widgets, "CloseButton", UiWidgets::Kind::Button);
    ASSERT_NE(button, nullptr);
    EXPECT_NEAR(button->min.x, (960.f + 440.f - 60.f) * 2.f / 3.f, 0.01f);
    // Window y runs down, so the upward offset of 240 is subtracted: (540 - 240 - 60) * 2 / 3 =
    // 160.
    EXPECT_NEAR(button->min.y, (540.f - 240.f - 60.f) * 2.f / 3.f, 0.01f);
    EXPECT_NEAR(button->Size().x, 80.f, 0.01f);

    const auto* title = Find(widgets, "Title", UiWidgets::Kind::Text);
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->Size().x, 40.f, 0.01f) << "four glyphs, not the 400-pixel box";
    EXPECT_NEAR(title->Size().y, 40.f, 0.01f) << "the size in pixels, 60 units";
    EXPECT_NEAR((title->min.x + title->max.x) * 0.5f, 640.f, 0.01f);
    EXPECT_EQ(title->top, panel) << "a widget knows the canvas child it lies under";
    EXPECT_EQ(button->top, panel);

    // TraceFields gives bare members without the outer braces, which are added here to make it
    // parse.
    const auto line = nlohmann::json::parse("{" + widgets.TraceFields("Store") + "}");
    EXPECT_EQ(line["panel"], "Store");
    bool sawClose = false;
    for (const auto& w : line["widgets"]) {
        if (w["name"] == "CloseButton" && w["kind"] == "button") {
            sawClose = true;
            EXPECT_EQ(w["role"], "close");
            EXPECT_EQ(w["interactable"], true);
            // The same box in whole pixels: the left edge, 1340 * 2 / 3 = 893.33, becomes 893.
            EXPECT_EQ(w["rect"], nlohmann::json::array({893, 160, 80, 80}));
        }
        if (w["name"] != "CloseButton") {
            EXPECT_NE(w["kind"], "button") << w.dump();
        }
    }
    EXPECT_TRUE(sawClose);
}

TEST_F(UiWidgetsTest, HiddenAndFadedOutWidgetsAreNotListed) {
    lists.Sync(scene);
    UiWidgets widgets;
    // Switched off after Sync and not synced again, so Collect itself has to notice the inactive
    // object.
    close->SetActive(false);
    widgets.Collect(lists, Vec2(720.f, 1280.f), &TenPixelsAGlyph);
    EXPECT_EQ(Find(widgets, "CloseButton", UiWidgets::Kind::Button), nullptr);
    EXPECT_NE(Find(widgets, "Title", UiWidgets::Kind::Text), nullptr);

    // The group sits on the panel, yet its zero alpha must also remove the title below it; the
    // empty list shows too that Collect drops its earlier results.
    panel->GetComponent<engine::CanvasGroup>()->alpha = 0.f;
    widgets.Collect(lists, Vec2(720.f, 1280.f), &TenPixelsAGlyph);
    EXPECT_TRUE(widgets.Widgets().empty());
}

}  // namespace
