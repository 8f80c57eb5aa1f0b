#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/IconTextures.h"
#include "app/desktop/SpriteMesh.h"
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
    void EndFrame();

    // The topmost button drawn under a point (pixels from the top left), or none.
    engine::Button* ButtonAt(engine::Vec2 pixel) const;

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
    };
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

    ImDrawList* list = nullptr;
    ImFont* font = nullptr;
    bool initialised = false;
    int width = 0, height = 0;
    std::vector<Hit> hits;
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
};
