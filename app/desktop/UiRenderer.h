#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/IconTextures.h"
#include "app/desktop/SpriteMesh.h"
#include "app/desktop/TextLayout.h"
#include "app/desktop/UiLayout.h"
#include "app/desktop/WorldRenderer.h"
#include "engine/math/Vec.h"
#include "engine/ui/RichText.h"

struct ImDrawList;
struct ImFont;
class SceneLists;
namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Slider;
class Text;
}  // namespace engine

// Draws the interface model over the world with Dear ImGui's draw lists: screen canvases laid
// out at their reference resolution and scaled to the window, and world canvases projected
// through the camera. Remembers where the buttons were drawn so that clicks can find them.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current GL context. The font is DejaVu Sans, or ImGui's own when that is missing.
    bool Init(const char* glslHeader, std::string& error);
    void Shutdown();

    void BeginFrame(int width, int height, float deltaSeconds);
    // Where the pointer drags the on-screen joystick this frame (pixels, top left): the
    // content's joystick is drawn there, its knob at the handle. Without a drag it stays where
    // the content puts it, its knob showing the stick.
    void PlaceJoystick(bool dragging, engine::Vec2 origin, engine::Vec2 handle);
    void DrawScene(const SceneLists& lists, const ViewSetup& view);
    // The radius in pixels of the content's joystick as last drawn; 0 when none was drawn.
    float JoystickRadius() const { return joystickRadius; }
    // A joystick ring for a scene whose joystick has no picture (pixels, top left).
    void DrawJoystick(engine::Vec2 origin, engine::Vec2 handle, float radius);
    // A small text box in the top left corner (the frame time).
    void DrawOverlay(const std::string& text);
    // Dims the window and says "Paused" in its middle (the window lost its focus).
    void DrawPaused();
    void EndFrame();

    // Measures text in the interface's font, as DrawScene lays it out.
    static TextLayout::Measure Measure();

    // The topmost button drawn under a point (pixels from the top left), or none; none too
    // where an element of another panel drawn over the button covers the point.
    engine::Button* ButtonAt(engine::Vec2 pixel) const;

    // A button as drawn in the last frame: where (pixels, top left), how opaque, and whether
    // an element of another panel drawn later covers its centre.
    struct DrawnButton {
        engine::Button* button = nullptr;
        engine::Vec2 min{0.f}, max{0.f};
        float alpha = 0.f;
        bool covered = false;
    };
    size_t DrawnButtons() const { return hits.size(); }
    // The buttons in drawing order from the top: 0 is the one drawn last.
    DrawnButton DrawnButtonFromTop(size_t index) const;

    // The pointer (pixels, top left; `inside` false when it has left the window) and the button
    // it holds down, if any. A button under the pointer is drawn lighter, the held one darker
    // and a little smaller while the pointer is on it; a switched-off one is greyed.
    void SetPointer(bool inside, engine::Vec2 pixel, const engine::Button* held);

    // The picture of the 3D preview stage: an image of sprite kPreviewSprite shows the GL
    // texture `texture` (0: none; WorldRenderer::DrawPreview fills it for the size drawn) over
    // the image's own colour.
    static constexpr const char* kPreviewSprite = "render/mutant_preview";
    void SetPreviewTexture(unsigned texture) { previewTexture = texture; }
    // The window pixels the preview image took this frame (top-left origin); zero when none
    // was drawn. Known after DrawScene, before EndFrame draws it.
    engine::Vec2 PreviewPixels() const { return previewPixels; }

private:
    struct Mapper;
    struct Hit {
        engine::Button* button;
        engine::Vec2 min, max;  // pixels, top left origin
        float alpha;
        int layer, order;
    };
    // Something drawn that catches the pointer (an image that is a raycast target) on a
    // screen canvas: it hides what other panels drew under it.
    struct Cover {
        engine::Vec2 min, max;  // pixels, top left origin
        int layer, order;
    };
    enum class ButtonLook { Plain, Hovered, Pressed, Disabled };
    struct CachedRuns {
        std::string source;
        bool rich = true;
        std::vector<engine::TextRun> runs;
    };

    void DrawCanvas(engine::Canvas& canvas, const ViewSetup& view);
    // The off-screen indicator's markers: a box round each active target on screen, an arrow
    // on the screen's border towards one off screen, and the distance from the hero.
    void DrawIndicators(const SceneLists& lists, const ViewSetup& view);
    // `shift` moves the object in root units (the joystick's knob).
    void Visit(engine::GameObject& object, const UiLayout::Frame& parent, engine::Vec2 shift,
               float alpha, const Mapper& map);
    void DrawImage(const engine::Image& image, const UiLayout::Frame& frame, float alpha,
                   const Mapper& map);
    void DrawText(const engine::Text& text, const UiLayout::Frame& frame, float alpha,
                  const Mapper& map);
    // The slider's fill over its background: the value's share of the rectangle from the left.
    void DrawSliderFill(const engine::Slider& slider, const UiLayout::Frame& frame, float alpha,
                        const Mapper& map);
    void DrawPreview(const UiLayout::Frame& frame, float alpha, const Mapper& map);
    const std::vector<engine::TextRun>& RunsOf(const engine::Text& text);
    // The pixel box of an element's rectangle; false when a corner cannot be placed.
    static bool PixelBox(const UiLayout::Frame& frame, const Mapper& map, engine::Vec2& min,
                         engine::Vec2& max);
    bool CoveredAt(engine::Vec2 pixel, int layer, int order) const;
    ButtonLook LookOf(const engine::Button& button) const;
    // Recolours the vertices drawn since `first` for a button's look; Shrink scales them about
    // a pixel centre.
    void Tint(int first, ButtonLook look);
    void Shrink(int first, engine::Vec2 centre, float factor);

    ImDrawList* list = nullptr;
    ImFont* font = nullptr;
    bool initialised = false;
    int width = 0, height = 0;
    std::vector<Hit> hits;
    std::vector<Cover> covers;
    // The top-level element being drawn (a panel, a canvas's own picture, a world canvas) and
    // a running count of what was drawn, for covers.
    int layer = 0, drawOrder = 0;
    bool pointerInside = false;
    engine::Vec2 pointer{0.f};
    const engine::Button* heldButton = nullptr;
    const engine::Button* hoveredButton = nullptr;
    struct Ordered {
        engine::Canvas* canvas;
        float key;  // world: minus the distance; screen: the sorting order
        int index;
    };
    std::vector<Ordered> order;
    bool drag = false;
    engine::Vec2 dragOrigin{0.f}, dragHandle{0.f};
    float joystickRadius = 0.f;
    unsigned previewTexture = 0;
    engine::Vec2 previewPixels{0.f};
    std::unordered_map<const engine::Text*, CachedRuns> runCache;
    IconTextures iconTextures;  // the sprites' pictures
    SpriteMesh spriteMesh;      // the polygons of the image being drawn
    TextLayout::Result textLayout;
};
