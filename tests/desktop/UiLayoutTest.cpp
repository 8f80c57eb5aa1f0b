#include <gtest/gtest.h>

#include "app/desktop/UiLayout.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Vec2;
using engine::Vec3;

namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Statics::ResetAll(); }

    // The element's rectangle in the canvas root's units.
    static void Extent(const UiLayout::Frame& f, Vec2& lo, Vec2& hi) {
        lo = f.ToRoot(f.min);
        hi = f.ToRoot(f.max);
    }

    engine::Scene scene;
};

// A floating number: a world canvas without a RectTransform, an icon scaled 0.004 and a label
// scaled 0.01. Laid out by their transforms, the icon is 0.4 m and the label 1 m wide; laid
// out as plain children of a 100-unit canvas they would have been 100 m and filled the view.
TEST_F(UiLayoutTest, WorldCanvasChildrenWithoutRectTransformsKeepTheirScale) {
    engine::GameObject* label = scene.CreateGameObject("HitPointLabel");
    auto* canvas = label->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    engine::GameObject* content = scene.CreateGameObject("Content", &label->transform());
    content->transform().SetLocalScale(Vec3(2.f));  // the controller's scale of the label
    content->transform().SetLocalPosition(Vec3(0.f, 0.5f, 0.f));  // risen half a metre
    engine::GameObject* icon = scene.CreateGameObject("Icon", &content->transform());
    icon->transform().SetLocalPosition(Vec3(-0.45f, 0.f, 0.f));
    icon->transform().SetLocalScale(Vec3(0.004f));
    engine::GameObject* text = scene.CreateGameObject("Text", &content->transform());
    text->transform().SetLocalScale(Vec3(0.01f));

    float scale = 0.f;
    UiLayout::Frame root = UiLayout::Root(*canvas, Vec2(1280.f, 720.f), scale);
    EXPECT_EQ(scale, 1.f);
    UiLayout::Frame c = UiLayout::Child(root, *content, true);
    Vec2 lo, hi;
    Extent(UiLayout::Child(c, *icon, true), lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 0.8f, 1e-4f);  // 100 units x 0.004 x 2
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, -0.9f, 1e-4f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 0.5f, 1e-4f);
    Extent(UiLayout::Child(c, *text, true), lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 2.f, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 2.f, 1e-4f);

    // With a RectTransform the element is laid out by it, and still scaled by its transform.
    auto* rt = icon->AddComponent<engine::RectTransform>();
    rt->sizeDelta = Vec2(50.f, 20.f);
    Extent(UiLayout::Child(c, *icon, true), lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 0.4f, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, 0.16f, 1e-4f);
}

// Screen canvases are matched halfway between width and height: the portrait reference on a
// landscape window is 1920 x 1080 canvas units, as the game's own conversions assume.
TEST_F(UiLayoutTest, ScreenCanvasMatchesHalfwayAndPivotsDecideWhereBarsGrow) {
    engine::GameObject* ui = scene.CreateGameObject("Canvas");
    auto* canvas = ui->AddComponent<engine::Canvas>();
    canvas->referenceResolution = Vec2(1080.f, 1920.f);
    float scale = 0.f;
    UiLayout::Frame root = UiLayout::Root(*canvas, Vec2(1280.f, 720.f), scale);
    EXPECT_NEAR(scale, 2.f / 3.f, 1e-5f);
    EXPECT_NEAR(root.Size().x, 1920.f, 0.1f);
    EXPECT_NEAR(root.Size().y, 1080.f, 0.1f);

    // A bar 680 wide in the middle, and its fill growing from 0 to the full width.
    engine::GameObject* bar = scene.CreateGameObject("Bar", &ui->transform());
    auto* barRect = bar->AddComponent<engine::RectTransform>();
    barRect->sizeDelta = Vec2(680.f, 64.f);
    engine::GameObject* fill = scene.CreateGameObject("Fill", &bar->transform());
    auto* fillRect = fill->AddComponent<engine::RectTransform>();
    UiLayout::Frame barFrame = UiLayout::Child(root, *bar, false);
    const float barLeft = barFrame.ToRoot(barFrame.min).x;
    const float barCentre = barFrame.ToRoot(barFrame.Centre()).x;

    struct Case {
        const char* name;
        Vec2 anchor, pivot;
        float fixedEdge;  // which x stays put while the width grows: 0 left, 0.5 centre
    };
    const Case cases[] = {
        {"pivot and anchor at the left edge", {0.f, 0.5f}, {0.f, 0.5f}, 0.f},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, 0.5f},
    };
    for (const Case& k : cases) {
        fillRect->anchorMin = fillRect->anchorMax = k.anchor;
        fillRect->pivot = k.pivot;
        for (float width : {0.f, 170.f, 680.f}) {
            fillRect->sizeDelta = Vec2(width, 60.f);
            UiLayout::Frame f = UiLayout::Child(barFrame, *fill, false);
            Vec2 lo = f.ToRoot(f.min), hi = f.ToRoot(f.max);
            EXPECT_NEAR(hi.x - lo.x, width, 1e-3f) << k.name;
            float expectedLeft = k.fixedEdge == 0.f ? barLeft : barCentre - width * 0.5f;
            EXPECT_NEAR(lo.x, expectedLeft, 1e-3f) << k.name << " at width " << width;
        }
    }

    // A stretched element fills its parent whatever the window.
    fillRect->anchorMin = Vec2(0.f);
    fillRect->anchorMax = Vec2(1.f);
    fillRect->sizeDelta = Vec2(0.f);
    UiLayout::Frame stretched = UiLayout::Child(root, *fill, false);
    EXPECT_NEAR(stretched.Size().x, root.Size().x, 1e-3f);
    EXPECT_NEAR(stretched.Size().y, root.Size().y, 1e-3f);
}

TEST_F(UiLayoutTest, AnImageWithoutSpriteLeftWhiteIsAnEmptySlot) {
    auto* image = scene.CreateGameObject("i")->AddComponent<engine::Image>();
    struct Case {
        const char* sprite;
        engine::Color color;
        bool paints;
    };
    const Case cases[] = {
        {"", {1.f, 1.f, 1.f, 1.f}, false},           // icon not set
        {"", {0.08f, 0.1f, 0.16f, 1.f}, true},       // a coloured panel
        {"icon_money", {1.f, 1.f, 1.f, 1.f}, true},  // an icon
        {"ui/box", {1.f, 1.f, 1.f, 0.f}, false},     // transparent
    };
    for (const Case& k : cases) {
        image->sprite = k.sprite;
        image->color = k.color;
        EXPECT_EQ(UiLayout::Paints(*image), k.paints) << "'" << k.sprite << "'";
    }
}

}  // namespace

// Off-screen markers: a box where the target is, or an arrow on the border pointing at it; a
// target behind the camera points the way the eye would have to turn, not mirrored.
TEST(UiLayoutMarkerTest, BoxesWhatIsOnScreenAndPointsAtWhatIsNot) {
    const Vec2 screen(1280.f, 720.f);
    const float margin = 40.f;
    struct Case {
        const char* what;
        engine::Vec4 clip;
        bool onScreen;
        Vec2 pixel;
        float angle;  // checked off screen only
    };
    const float kPi = 3.14159265f;
    const Case cases[] = {
        {"centre", {0.f, 0.f, 0.5f, 1.f}, true, {640.f, 360.f}, 0.f},
        {"upper right, inside", {0.5f, 0.5f, 0.5f, 1.f}, true, {960.f, 180.f}, 0.f},
        {"in the margin", {0.97f, 0.f, 0.5f, 1.f}, false, {1240.f, 360.f}, 0.f},
        {"far right", {4.f, 0.f, 0.5f, 2.f}, false, {1240.f, 360.f}, 0.f},
        {"far above", {0.f, 3.f, 0.5f, 1.f}, false, {640.f, 40.f}, kPi / 2},
        {"below left, 45 degrees on screen",
         {-1.f, -640.f / 360.f, 0.5f, 1.f},
         false,
         {640.f - 320.f, 680.f},
         -3.f * kPi / 4},
        {"behind, to the right", {1.f, 0.f, 0.5f, -1.f}, false, {1240.f, 360.f}, 0.f},
        {"right behind", {0.f, 0.f, 0.5f, -1.f}, false, {640.f, 680.f}, -kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiLayout::Marker m = UiLayout::PlaceMarker(c.clip, screen, margin);
        EXPECT_EQ(m.onScreen, c.onScreen);
        EXPECT_NEAR(m.pixel.x, c.pixel.x, 0.5f);
        EXPECT_NEAR(m.pixel.y, c.pixel.y, 0.5f);
        if (!c.onScreen) {
            EXPECT_NEAR(m.angle, c.angle, 1e-3f);
        }
    }
}
