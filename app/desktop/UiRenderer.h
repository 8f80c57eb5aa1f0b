#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/WorldRenderer.h"
#include "engine/math/Vec.h"
#include "engine/ui/RichText.h"

struct ImDrawList;
struct ImFont;
namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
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
    void DrawScene(engine::Scene& scene, const ViewSetup& view);
    // The on-screen joystick: ring at its origin, handle where the pointer is (pixels, top left).
    void DrawJoystick(engine::Vec2 origin, engine::Vec2 handle, float radius);
    // A small text box in the top left corner (the frame time).
    void DrawOverlay(const std::string& text);
    void EndFrame();

    // The topmost button drawn under a point (pixels from the top left), or none.
    engine::Button* ButtonAt(engine::Vec2 pixel) const;

private:
    struct Rect {
        engine::Vec2 min, max;  // canvas units, y up
    };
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
    void Visit(engine::GameObject& object, const Rect& parent, float alpha, const Mapper& map);
    void DrawImage(const engine::Image& image, const Rect& rect, float alpha, const Mapper& map);
    void DrawText(const engine::Text& text, const Rect& rect, float alpha, const Mapper& map);
    const std::vector<engine::TextRun>& RunsOf(const engine::Text& text);

    ImDrawList* list = nullptr;
    ImFont* font = nullptr;
    bool initialised = false;
    int width = 0, height = 0;
    std::vector<Hit> hits;
    std::vector<engine::Canvas*> order;
    std::unordered_map<const engine::Text*, CachedRuns> runCache;
};
