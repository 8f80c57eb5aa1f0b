/*
 * Checks the state and arithmetic of UI components by setting their fields and calling their
 * methods directly, with no frame being stepped. Each test builds its objects in a scene of its
 * own, then reads back values, sizes and positions or counts the callbacks that ran. Slider and
 * button changes come out through listeners that the tests record, while canvas groups, rectangles
 * and canvases compute their answers from current fields when asked. The layout and landscape
 * components write into RectTransforms, and here only do so on an explicit Arrange or Apply call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LandscapeRect.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

class UiModelTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test and calls SetUp afterwards, so the scene
    // member already exists, still empty, when the statics are reset.
    void SetUp() override { Statics::ResetAll(); }
    Scene scene;
};

TEST_F(UiModelTest, SliderClampsAndReportsOnlyRealChanges) {
    auto* slider = scene.CreateGameObject("slider")->AddComponent<Slider>();
    std::vector<float> reported;
    slider->onValueChanged.Subscribe([&](float v) { reported.push_back(v); });
    // The value is still 0 and stays inside the new range, so this call adds nothing to the
    // reported list, which starts with 50.
    slider->SetMaxValue(120.f);
    slider->SetValue(50.f);
    slider->SetValue(50.f);   // unchanged: not reported
    slider->SetValue(500.f);  // clamped to the maximum
    slider->SetValue(-4.f);
    // NaN compares unequal even to itself, so a plain "has it changed" test would let it through.
    // The list below must still end with the 0 that -4 was clamped to.
    slider->SetValue(NAN);
    EXPECT_EQ(reported, (std::vector<float>{50.f, 120.f, 0.f}));
    slider->SetValue(90.f);
    slider->SetMaxValue(60.f);  // a lower maximum pulls the value down
    EXPECT_EQ(slider->value(), 60.f);
    EXPECT_EQ(reported.back(), 60.f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
    slider->SetWholeNumbers(true);
    slider->SetValue(12.6f);
    EXPECT_EQ(slider->value(), 13.f);
    // With minimum and maximum both 0, the normalized value would be 0 / 0; it has to come out as
    // 0 and not NaN.
    slider->SetMaxValue(-10.f);  // below the minimum: the range collapses onto the minimum
    EXPECT_EQ(slider->value(), 0.f);
    EXPECT_EQ(slider->normalizedValue(), 0.f);
    slider->SetValueWithoutNotify(0.f);
    // The count is taken after the collapse above, which did report. Raising the maximum leaves
    // the value at 0 and the next set is silent, so neither may add an entry.
    size_t before = reported.size();
    slider->SetMaxValue(10.f);
    slider->SetValueWithoutNotify(7.f);
    EXPECT_EQ(slider->value(), 7.f);
    EXPECT_EQ(reported.size(), before);
}

TEST_F(UiModelTest, ButtonClickRunsListenersOnlyWhenItCanBePressed) {
    GameObject* panel = scene.CreateGameObject("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    // The button is a child of the panel, which puts it under the panel's CanvasGroup for the
    // locking steps below.
    GameObject* go = scene.CreateGameObject("button", &panel->transform());
    auto* button = go->AddComponent<Button>();
    int presses = 0;
    button->onClick.AddListener([&] { ++presses; });
    button->onClick.AddListener([&] { ++presses; });
    EXPECT_EQ(button->onClick.ListenerCount(), 2);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(presses, 2);

    // "Each button loses all its listeners and gets exactly one."
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { presses += 10; });
    EXPECT_EQ(button->onClick.ListenerCount(), 1);

    presses = 0;
    int refusals = 0;
    button->onRefused.AddListener([&] { ++refusals; });
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(refusals, 1) << "a button switched off itself says no";
    // Both the button and its panel are off now. The panel's lock takes precedence, so onRefused
    // does not run even though the button's own flag would have triggered it.
    group->interactable = false;
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(refusals, 1) << "a locked panel stays silent";
    button->interactable = true;
    EXPECT_FALSE(button->Click());  // a locked panel locks its buttons
    EXPECT_EQ(refusals, 1);
    // The panel is still locked here. A group on the button itself that ignores its parents cuts
    // the lock off, and the click goes through.
    auto* own = go->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    EXPECT_TRUE(button->Click());
    own->ignoreParentGroups = false;
    group->interactable = true;
    go->SetActive(false);
    EXPECT_FALSE(button->Click());
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(refusals, 1) << "a hidden button hears nothing";
    button->interactable = true;
    go->SetActive(true);
    EXPECT_TRUE(button->Click());
    // Two clicks succeeded since the counter was cleared, each adding 10. A leftover listener from
    // the first pair would push the sum above 20.
    EXPECT_EQ(presses, 20);
    EXPECT_EQ(refusals, 1);
}

TEST_F(UiModelTest, ListenerThatClearsTheButtonDuringAClick) {
    auto* button = scene.CreateGameObject("b")->AddComponent<Button>();
    int second = 0;
    // Listeners run in the order they were added, so this one empties the list while the click is
    // still walking it.
    button->onClick.AddListener([&] { button->onClick.RemoveAllListeners(); });
    button->onClick.AddListener([&] { ++second; });
    button->Click();
    EXPECT_EQ(second, 0);  // removed before its turn
    EXPECT_EQ(button->onClick.ListenerCount(), 0);
}

TEST_F(UiModelTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* root = scene.CreateGameObject("root");
    auto* outer = root->AddComponent<CanvasGroup>();
    GameObject* child = scene.CreateGameObject("child", &root->transform());
    auto* inner = child->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    inner->alpha = 1.4f;  // read as 1
    EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.5f);
    inner->alpha = 0.5f;
    EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.25f);
    // A disabled group drops out of the product, leaving only the inner 0.5.
    outer->SetEnabled(false);
    EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.5f);
    inner->alpha = NAN;
    EXPECT_EQ(inner->ClampedAlpha(), 0.f);
}

TEST_F(UiModelTest, ImageWithoutOrWithUnknownSpriteIsStillUsable) {
    auto* image = scene.CreateGameObject("i")->AddComponent<Image>();
    EXPECT_FALSE(image->HasSprite());
    image->sprite = "no such sprite";
    // HasSprite goes by the name being set, so a true result does not prove that a picture can be
    // found for it.
    EXPECT_TRUE(image->HasSprite());
    image->fillAmount = 1.7f;
    EXPECT_EQ(image->ClampedFill(), 1.f);
    image->fillAmount = -1.f;
    EXPECT_EQ(image->ClampedFill(), 0.f);
}

TEST_F(UiModelTest, RectSizeAndCornerFollowAnchorsAndPivot) {
    auto* rect = scene.CreateGameObject("r")->AddComponent<RectTransform>();
    const Vec2 parent(1080.f, 1920.f);
    rect->anchorMin = Vec2(0.f, 1.f);  // a strip along the top edge
    rect->anchorMax = Vec2(1.f, 1.f);
    rect->pivot = Vec2(0.5f, 1.f);
    rect->sizeDelta = Vec2(-40.f, 128.f);
    rect->anchoredPosition = Vec2(0.f, -50.f);
    // The anchors span the full width, so x is 1080 - 40 = 1040. They coincide vertically, so the
    // height is sizeDelta.y alone.
    EXPECT_EQ(rect->SizeIn(parent), Vec2(1040.f, 128.f));
    // The pivot sits at x = 540, and half of 1040 to its left gives 20. With pivot y at 1, the
    // whole height hangs below 1920 - 50.
    EXPECT_EQ(rect->MinCornerIn(parent), Vec2(20.f, 1920.f - 50.f - 128.f));
    rect->SetSizeWithCurrentAnchors(Vec2(1000.f, 60.f), parent);
    // sizeDelta is stored relative to the anchor span: 1000 - 1080 = -80 across, 60 - 0 = 60 down.
    EXPECT_EQ(rect->sizeDelta, Vec2(-80.f, 60.f));

    auto* canvas = scene.CreateGameObject("c")->AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(Vec2(540.f, 960.f)), 0.5f);
    // In world space the window no longer matters, so the same size gives 1.
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(Vec2(540.f, 960.f)), 1.f);
}

}  // namespace

namespace {

using engine::Canvas;
using engine::LandscapeRect;
using engine::LayoutGroup;
using engine::RectTransform;
using engine::Vec2;

// The screen canvas fits its reference, turned to the window's orientation, inside every
// window: the canvas is never smaller than the reference, and grows along the longer side.
TEST(CanvasFitTest, TheReferenceFitsEveryWindowInItsOrientation) {
    engine::Scene scene;
    auto* canvas = scene.CreateGameObject("c")->AddComponent<Canvas>();
    canvas->referenceResolution = Vec2(1080.f, 1920.f);
    struct Case {
        Vec2 window, canvasUnits;
    };
    // For 800x600 the reference turns to 1920x1080. The smaller of 800 / 1920 = 0.417 and 600 /
    // 1080 = 0.556 is the scale, which makes the canvas 1920 by 1440 units.
    const Case cases[] = {
        {{1280.f, 720.f}, {1920.f, 1080.f}},   {{720.f, 1280.f}, {1080.f, 1920.f}},
        {{800.f, 600.f}, {1920.f, 1440.f}},    {{2560.f, 1080.f}, {2560.f, 1080.f}},
        {{1440.f, 900.f}, {1920.f, 1200.f}},   {{3840.f, 2160.f}, {1920.f, 1080.f}},
        {{1080.f, 1920.f}, {1080.f, 1920.f}},
    };
    for (const Case& c : cases) {
        const float scale = canvas->ScaleFactor(c.window);
        EXPECT_NEAR(c.window.x / scale, c.canvasUnits.x, 0.5f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(c.window.y / scale, c.canvasUnits.y, 0.5f) << c.window.x << "x" << c.window.y;
    }
    // A window without width would give a scale of 0, and dividing by it as above would fail; 1 is
    // the fallback.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(Vec2(0.f, 720.f)), 1.f);
}

TEST(LandscapeRectTest, TakesItsValuesInLandscapeAndGivesTheAuthoredOnesBack) {
    engine::Scene scene;
    auto* object = scene.CreateGameObject("card");
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchoredPosition = Vec2(0.f, 40.f);
    rect->sizeDelta = Vec2(900.f, 1180.f);
    auto* variant = object->AddComponent<LandscapeRect>();
    variant->anchoredPosition = Vec2(0.f, -145.f);
    variant->sizeDelta = Vec2(1400.f, 730.f);
    variant->anchorMin = Vec2(0.f, 0.f);

    variant->Apply(true);
    EXPECT_EQ(rect->sizeDelta, Vec2(1400.f, 730.f));
    EXPECT_EQ(rect->anchoredPosition, Vec2(0.f, -145.f));
    EXPECT_EQ(rect->anchorMin, Vec2(0.f, 0.f));
    // The second call must not save the current rectangle as the authored one, or Apply(false)
    // would bring back 1400x730 instead of 900x1180.
    variant->Apply(true);  // again: nothing moves
    EXPECT_EQ(rect->sizeDelta, Vec2(1400.f, 730.f));
    variant->Apply(false);
    EXPECT_EQ(rect->sizeDelta, Vec2(900.f, 1180.f));
    EXPECT_EQ(rect->anchoredPosition, Vec2(0.f, 40.f));
    // The test never set this anchor on the rect, so 0.5 is the RectTransform's default, saved and
    // restored like the assigned values.
    EXPECT_EQ(rect->anchorMin, Vec2(0.5f, 0.5f));
}

TEST(LayoutGroupTest, StacksTheActiveChildrenWithoutOverlapAroundTheCentre) {
    engine::Scene scene;
    auto* group = scene.CreateGameObject("rows");
    group->AddComponent<RectTransform>()->sizeDelta = Vec2(600.f, 400.f);
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* row = scene.CreateGameObject("row");
        row->transform().SetParent(&group->transform());
        auto* rect = row->AddComponent<RectTransform>();
        rect->sizeDelta = Vec2(500.f, 100.f);
        rows.push_back(rect);
    }
    // An inactive row takes neither space nor spacing; counting it would put the outer rows at 120
    // and -120.
    rows[1]->gameObject().SetActive(false);
    auto* layout = group->AddComponent<LayoutGroup>();
    layout->spacing = 20.f;
    layout->Arrange();
    // Two rows of 100 with 20 between: centres 60 above and below the middle.
    EXPECT_FLOAT_EQ(rows[0]->anchoredPosition.y, 60.f);
    EXPECT_FLOAT_EQ(rows[2]->anchoredPosition.y, -60.f);
    layout->direction = LayoutGroup::Direction::Horizontal;
    rows[1]->gameObject().SetActive(true);
    layout->Arrange();
    // Three widths of 500 and two gaps of 20 make 1540, so the first centre is -770 + 250 = -520.
    // The row is wider than the group's 600 and simply overflows it evenly on both sides.
    EXPECT_FLOAT_EQ(rows[0]->anchoredPosition.x, -520.f);
    EXPECT_FLOAT_EQ(rows[1]->anchoredPosition.x, 0.f);
    EXPECT_FLOAT_EQ(rows[2]->anchoredPosition.x, 520.f);
    // The vertical pass left this row at y = -60, so arranging horizontally must also reset the
    // other axis.
    EXPECT_FLOAT_EQ(rows[2]->anchoredPosition.y, 0.f);
}

}  // namespace
