/*
 * Draws the scene's canvases through ImGui draw lists and finds the button under the pointer.
 * Between BeginFrame and EndFrame, DrawScene sorts the root canvases and walks each one
 * recursively; UiLayout gives each element a frame, a Mapper turns it into window pixels, and
 * SpriteMesh or TextLayout supplies shapes for `list`. The same walk records button boxes in
 * `hits` and blocking images in `covers` under one rising draw order, which ButtonAt and
 * DrawnButtonFromTop read afterwards. PlaceJoystick and SetPointer store input that the next
 * DrawScene reads. Init must succeed before a frame begins.
 */
#include "app/desktop/UiRenderer.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/IconTextures.h"
#include "app/desktop/LookTable.h"
#include "app/desktop/SceneLists.h"
#include "app/desktop/TextLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/OffScreenIndicator.h"
#include "game/combat/Target.h"
#include "game/hero/PlayerController.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kAtlasFontSize = 48.f;
// A slider's fill; the slider's own image is its background.
constexpr Color kSliderFill{0.36f, 0.85f, 0.42f, 1.f};
// The fill sits this share of the bar's height inside the background.
constexpr float kSliderInset = 0.12f;
// A held button is drawn at this share of its size, about its centre.
constexpr float kPressedScale = 0.94f;

// The font the interface is drawn with, for measuring text.
ImFont* gFont = nullptr;

// A plain function, so that it fits TextLayout::Measure; that is why the font it reads is a
// global. FLT_MAX means no width limit, and without a font every width is 0.
float MeasureText(const char* begin, const char* end, float size) {
    return gFont ? gFont->CalcTextSizeA(size, FLT_MAX, 0.f, begin, end).x : 0.f;
}

// `alpha` scales only the colour's own alpha. Channels are clamped and rounded to the nearest
// byte, so 0.5 becomes 128.
ImU32 ToImColor(const Color& c, float alpha) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

}  // namespace

// An element's units to window pixels (top-left origin): the element's frame, then a scale
// for screen canvases or the camera's projection for world canvases.
struct UiRenderer::Mapper {
    bool world = false;
    float scale = 1.f;
    float screenHeight = 0.f, screenWidth = 0.f;
    engine::Mat4 canvasToClip{1.f};  // world canvases: the canvas root's units to clip space
    engine::Mat4 m{1.f};             // the element's units to root units (screen) or clip (world)

    // Copies the canvas-wide settings and replaces only `m`, so one Mapper set up per canvas
    // serves as the template for its elements.
    Mapper For(const UiLayout::Frame& frame) const {
        Mapper out = *this;
        out.m = world ? canvasToClip * frame.toRoot : frame.toRoot;
        return out;
    }
    bool Map(Vec2 p, ImVec2& out) const {
        Vec4 q = m * Vec4(p.x, p.y, 0.f, 1.f);
        // Canvas units count up from the bottom, window pixels down from the top: at scale 2 in a
        // 720 pixel high window, y = 100 lands on pixel row 520.
        if (!world) {
            out = ImVec2(q.x * scale, screenHeight - q.y * scale);
            return true;
        }
        // Also refuses points barely in front of the eye, which keeps the divisions by w away from
        // zero.
        if (q.w < 0.05f)
            return false;  // behind the camera
        out = ImVec2((q.x / q.w * 0.5f + 0.5f) * screenWidth,
                     (0.5f - q.y / q.w * 0.5f) * screenHeight);
        return true;
    }
    // Pixels per element unit around a point.
    float PixelScale(Vec2 p) const {
        // Maps a step of one unit to the right and measures it in the window, so the element's
        // scale and any perspective are included. Gives 0 when either end cannot be mapped;
        // DrawText then draws nothing.
        ImVec2 a, b;
        if (!Map(p, a) || !Map(p + Vec2(1.f, 0.f), b))
            return 0.f;
        return std::hypot(b.x - a.x, b.y - a.y);
    }
};

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    Shutdown();
}

bool UiRenderer::Init(const char* glslHeader, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Pairs of first and last character, ended by 0. Static because ImGui keeps the pointer and
    // reads it later, when the atlas is built.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x21FF, 0};
    if (std::filesystem::exists(kFontPath)) {
        // Large glyphs drawn smaller need no oversampling: half the atlas.
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        font = io.Fonts->AddFontFromFileTTF(kFontPath, kAtlasFontSize, &config, kRanges);
    }
    if (!font)
        font = io.Fonts->AddFontDefault();
    gFont = font;
    initialised = true;
    // The header ends with a newline for the window's own shaders; it is trimmed here because the
    // ImGui backend appends one itself.
    std::string version(glslHeader);
    while (!version.empty() && (version.back() == '\n' || version.back() == ' ')) {
        version.pop_back();
    }
    if (!ImGui_ImplOpenGL3_Init(version.c_str())) {
        error = "the interface renderer could not start";
        return false;
    }
    hits.reserve(64);
    covers.reserve(256);
    order.reserve(64);
    return true;
}

// The flag makes a second call return at once, so an explicit Shutdown followed by the destructor
// is fine. The backend goes before the ImGui context it looks itself up in, and the OpenGL context
// must still be current.
void UiRenderer::Shutdown() {
    if (!initialised)
        return;
    initialised = false;
    iconTextures.Release();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void UiRenderer::BeginFrame(int w, int h, float deltaSeconds) {
    width = w;
    height = h;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    // ImGui expects time to advance, so a zero or negative step counts as a sixtieth of a second.
    io.DeltaTime = deltaSeconds > 0.f ? deltaSeconds : 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    // The font's texture is made on the first frame; its pixels in memory are not needed then.
    if (io.Fonts->TexPixelsAlpha8 || io.Fonts->TexPixelsRGBA32)
        io.Fonts->ClearTexData();
    ImGui::NewFrame();
    // Everything on the canvases goes into this list; the overlays use the foreground list, which
    // ImGui draws later and so on top.
    list = ImGui::GetBackgroundDrawList();
    // Fills are built from many small triangles; soft edges would show their seams.
    list->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // Stays zero for the frame unless DrawPreview places the preview element.
    previewPixels = Vec2(0.f);
}

// Closes what BeginFrame opened. The draw list belongs to the frame, so the pointer is dropped and
// nothing may be drawn until the next BeginFrame.
void UiRenderer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    list = nullptr;
}

// Window pixels from the top left. Visit reads them while walking the canvases, so they must be
// set before DrawScene to show in the same frame.
void UiRenderer::PlaceJoystick(bool dragging, Vec2 origin, Vec2 handle) {
    drag = dragging;
    dragOrigin = origin;
    dragHandle = handle;
}

// `held` is only compared by address, never followed.
void UiRenderer::SetPointer(bool inside, Vec2 pixel, const engine::Button* held) {
    pointerInside = inside;
    pointer = pixel;
    heldButton = held;
}

void UiRenderer::DrawScene(const SceneLists& lists, const ViewSetup& view) {
    iconTextures.PaintNext();
    // The button under the pointer is found where the last frame drew the buttons.
    hoveredButton = pointerInside ? ButtonAt(pointer) : nullptr;
    // Cleared only after the lookup above, which needs the previous frame's boxes and covers.
    hits.clear();
    covers.clear();
    layer = 0;
    drawOrder = 0;
    order.clear();
    joystickRadius = 0.f;
    for (const auto& ref : lists.Canvases()) {
        engine::Canvas* canvas = ref.Get();
        if (!canvas || !canvas->enabled() || !canvas->gameObject().activeInHierarchy())
            continue;
        // Nested canvases are drawn with their root.
        engine::Transform* parent = canvas->transform().parent();
        if (parent && parent->gameObject().GetComponentInParent<engine::Canvas>())
            continue;
        // Sorting is ascending, so the negated distance puts far canvases first: one 10 units away
        // gets -10 and comes before one at 3.
        float key = canvas->IsWorldSpace() ? -glm::length(canvas->transform().position() - view.eye)
                                           : static_cast<float>(canvas->sortingOrder);
        order.push_back({canvas, key, static_cast<int>(order.size())});
    }
    // World canvases first, far to near; then the screen ones by sorting order.
    std::sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) {
        bool wa = a.canvas->IsWorldSpace(), wb = b.canvas->IsWorldSpace();
        if (wa != wb)
            return wa;
        // Equal keys fall back to the order in the scene's list, because std::sort alone may swap
        // equals and make canvases flicker over each other.
        if (a.key != b.key)
            return a.key < b.key;
        return a.index < b.index;
    });
    // The markers sit over the world and its canvases, under the panels.
    bool markers = false;
    for (const Ordered& o : order) {
        if (!markers && !o.canvas->IsWorldSpace()) {
            DrawIndicators(lists, view);
            markers = true;
        }
        DrawCanvas(*o.canvas, view);
    }
    // With no screen canvas the loop never reached the markers, so they are drawn last.
    if (!markers)
        DrawIndicators(lists, view);
    // The cache is keyed by the text's address, so entries of destroyed texts pile up until the
    // whole map is dropped. This waits until the drawing is done because laid-out pieces point
    // into the cached runs.
    if (runCache.size() > 4096)
        runCache.clear();
}

void UiRenderer::DrawCanvas(engine::Canvas& canvas, const ViewSetup& view) {
    Mapper map;
    map.screenWidth = static_cast<float>(width);
    map.screenHeight = static_cast<float>(height);
    UiLayout::Frame root =
        UiLayout::Root(canvas, Vec2(map.screenWidth, map.screenHeight), map.scale);
    if (canvas.IsWorldSpace()) {
        map.world = true;
        map.canvasToClip = view.projection * view.view * canvas.transform().localToWorldMatrix();
    }
    // The canvas object itself spans the root rectangle; its children lay out inside it.
    engine::GameObject& object = canvas.gameObject();
    float alpha = 1.f;
    if (auto* group = object.GetComponent<engine::CanvasGroup>(); group && group->enabled()) {
        alpha = group->ClampedAlpha();
    }
    // A canvas this faint is skipped whole, so its buttons are not recorded as hits and its images
    // cover nothing.
    if (alpha <= 0.002f)
        return;
    Mapper here = map.For(root);
    // Layers decide what may cover a button (see CoveredAt). The canvas object's own image and
    // text take one; on a screen canvas each direct child then starts another, while a world
    // canvas keeps a single layer for all its elements.
    ++layer;
    if (auto* image = object.GetComponent<engine::Image>(); image && image->enabled()) {
        DrawImage(*image, root, alpha, here);
    }
    if (auto* text = object.GetComponent<engine::Text>(); text && text->enabled()) {
        DrawText(*text, root, alpha, here);
    }
    // Each child of a screen canvas is a panel of its own (the HUD, a store, a pop-up).
    for (engine::Transform* child : object.transform().Children()) {
        if (!map.world)
            ++layer;
        Visit(child->gameObject(), root, Vec2(0.f), alpha, map);
    }
}

// Draws one object and then its children, later siblings over earlier ones. The components are
// walked twice: group alpha, joystick and button must be known before any picture is drawn,
// whatever order the components were added in. `shift` is in root units and `alpha` is what the
// parents leave visible.
void UiRenderer::Visit(engine::GameObject& object, const UiLayout::Frame& parent, Vec2 shift,
                       float alpha, const Mapper& map) {
    if (!object.activeSelf())
        return;
    UiLayout::Frame frame = UiLayout::Child(parent, object, map.world);
    // Multiplied on the left so that the shift moves the element in root units, unaffected by its
    // own rotation and scale. Deeper descendants inherit it through the frame.
    if (shift != Vec2(0.f))
        frame.toRoot = glm::translate(engine::Mat4(1.f), Vec3(shift, 0.f)) * frame.toRoot;
    bool blocks = true;
    engine::Joystick* joystick = nullptr;
    engine::Button* button = nullptr;
    for (const auto& component : object.Components()) {
        engine::Component* c = component.get();
        // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner
        // group ignores its parents.
        if (auto* group = dynamic_cast<const engine::CanvasGroup*>(c); group && group->enabled()) {
            alpha =
                group->ignoreParentGroups ? group->ClampedAlpha() : alpha * group->ClampedAlpha();
            blocks = group->blocksRaycasts;
        } else if (auto* j = dynamic_cast<engine::Joystick*>(c); j && j->enabled()) {
            joystick = j;
        } else if (auto* b = dynamic_cast<engine::Button*>(c); b && b->enabled() && !button) {
            button = b;
        }
    }
    // Returning here leaves out the children too, so a faded-out panel takes no clicks.
    if (alpha <= 0.002f)
        return;
    // The on-screen joystick shows only while a pointer drags it: it comes to where the press
    // began and its knob (the children) follows the pointer. Keys and a gamepad drive the
    // stick unseen; its size is still measured, for the next drag to span it.
    Vec2 childShift(0.f);
    if (joystick && !map.world) {
        // Half the width measured after the frame's matrix, so a scaled joystick reports the
        // radius it really has on screen.
        Vec2 centre = frame.ToRoot(frame.Centre());
        Vec2 edge = frame.ToRoot(Vec2(frame.max.x, frame.Centre().y));
        float radius = glm::length(edge - centre);  // root units
        joystickRadius = radius * map.scale;
        if (!drag)
            return;
        // Pixels from the top back to canvas units from the bottom: at scale 2 in a 720 pixel high
        // window a press at (200, 520) becomes (100, 100). The knob's shift below flips y for the
        // same reason.
        Vec2 target(dragOrigin.x / map.scale, (map.screenHeight - dragOrigin.y) / map.scale);
        frame.toRoot = glm::translate(engine::Mat4(1.f), Vec3(target - centre, 0.f)) * frame.toRoot;
        childShift = Vec2(dragHandle.x - dragOrigin.x, dragOrigin.y - dragHandle.y) / map.scale;
    }
    Mapper here = map.For(frame);
    // A button's look recolours the pictures of its own object and, while held, shrinks the
    // whole button with its label and icon.
    const ButtonLook look = button ? LookOf(*button) : ButtonLook::Plain;
    Vec2 boxMin(0.f), boxMax(0.f);
    const bool boxed = button && PixelBox(frame, here, boxMin, boxMax);
    // Vertices are only ever appended, so from this index on they belong to this object and, once
    // visited, its children. Tint and Shrink rework that tail in place.
    const int firstVertex = list->VtxBuffer.Size;
    for (const auto& component : object.Components()) {
        engine::Component* c = component.get();
        if (!c->enabled())
            continue;
        if (auto* image = dynamic_cast<engine::Image*>(c)) {
            DrawImage(*image, frame, alpha, here);
            Vec2 lo, hi;
            // Only images that paint on a screen canvas and take raycasts can hide a button.
            // Covers and hits draw numbers from the same counter, which makes their orders
            // comparable.
            if (!map.world && blocks && image->raycastTarget && UiLayout::Paints(*image) &&
                PixelBox(frame, here, lo, hi)) {
                covers.push_back({lo, hi, layer, drawOrder++});
            }
        } else if (auto* text = dynamic_cast<engine::Text*>(c)) {
            DrawText(*text, frame, alpha, here);
        } else if (auto* slider = dynamic_cast<engine::Slider*>(c)) {
            DrawSliderFill(*slider, frame, alpha, here);
        } else if (auto* pressable = dynamic_cast<engine::Button*>(c); pressable && blocks) {
            // The first enabled button's box was worked out above and is reused; a further button
            // on the object maps the frame again. Buttons that are not interactable are recorded
            // as well.
            Vec2 lo = boxMin, hi = boxMax;
            if (pressable == button ? boxed : PixelBox(frame, here, lo, hi))
                hits.push_back({pressable, lo, hi, alpha, layer, drawOrder++});
        }
    }
    // Must run before the children add their vertices, or labels and icons would be recoloured
    // too.
    if (look != ButtonLook::Plain)
        Tint(firstVertex, look);
    for (engine::Transform* child : object.transform().Children()) {
        Visit(child->gameObject(), frame, childShift, alpha, map);
    }
    // Must run after the children so that they shrink along. The recorded hit box keeps its full
    // size, so a pointer near the edge does not lose the button as it shrinks.
    if (look == ButtonLook::Pressed && boxed)
        Shrink(firstVertex, (boxMin + boxMax) * 0.5f, kPressedScale);
}

// The upright window box around the four mapped corners; for a turned element it is larger than
// the element itself. Returns false, leaving `min` and `max` as they were, when any corner cannot
// be mapped.
bool UiRenderer::PixelBox(const UiLayout::Frame& frame, const Mapper& map, Vec2& min, Vec2& max) {
    ImVec2 corners[4];
    const Vec2 lo = frame.min, hi = frame.max;
    if (!map.Map(lo, corners[0]) || !map.Map({hi.x, lo.y}, corners[1]) ||
        !map.Map(hi, corners[2]) || !map.Map({lo.x, hi.y}, corners[3])) {
        return false;
    }
    min = Vec2(FLT_MAX);
    max = Vec2(-FLT_MAX);
    for (const ImVec2& p : corners) {
        min = glm::min(min, Vec2(p.x, p.y));
        max = glm::max(max, Vec2(p.x, p.y));
    }
    return true;
}

// Not interactable wins over everything else. A held button looks pressed only while the pointer
// is over it; dragged off, it goes back to plain.
UiRenderer::ButtonLook UiRenderer::LookOf(const engine::Button& button) const {
    if (!button.IsInteractable())
        return ButtonLook::Disabled;
    if (&button != hoveredButton)
        return ButtonLook::Plain;
    return &button == heldButton ? ButtonLook::Pressed : ButtonLook::Hovered;
}

// Recolours vertices already in the list, from `first` to the end, by unpacking and repacking each
// colour. Textures are multiplied by these colours, so pictures change along with plain shapes.
void UiRenderer::Tint(int first, ButtonLook look) {
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        ImU32& col = list->VtxBuffer.Data[i].col;
        float r = static_cast<float>((col >> IM_COL32_R_SHIFT) & 0xFF);
        float g = static_cast<float>((col >> IM_COL32_G_SHIFT) & 0xFF);
        float b = static_cast<float>((col >> IM_COL32_B_SHIFT) & 0xFF);
        float a = static_cast<float>((col >> IM_COL32_A_SHIFT) & 0xFF);
        switch (look) {
            case ButtonLook::Hovered:  // lighter
                // Goes a quarter of the way to white: 200 becomes 213.75, stored as 214.
                r += (255.f - r) * 0.25f;
                g += (255.f - g) * 0.25f;
                b += (255.f - b) * 0.25f;
                break;
            case ButtonLook::Pressed:  // darker
                r *= 0.75f;
                g *= 0.75f;
                b *= 0.75f;
                break;
            case ButtonLook::Disabled: {  // grey, a little dimmer and see-through
                // The weights add up to 1, so white becomes 255 * 0.8 + 20 = 224 and black becomes
                // 20: the contrast shrinks at both ends.
                const float grey = (0.3f * r + 0.59f * g + 0.11f * b) * 0.8f + 20.f;
                r = grey;
                g = grey;
                b = grey;
                a *= 0.85f;
                break;
            }
            case ButtonLook::Plain:
                break;
        }
        auto byte = [](float v) {
            return static_cast<ImU32>(std::clamp(v, 0.f, 255.f) + 0.5f) & 0xFFu;
        };
        col = (byte(r) << IM_COL32_R_SHIFT) | (byte(g) << IM_COL32_G_SHIFT) |
              (byte(b) << IM_COL32_B_SHIFT) | (byte(a) << IM_COL32_A_SHIFT);
    }
}

// Pulls each position towards the centre: with the centre at 100 and a factor of 0.94, a point at
// 150 moves to 147.
void UiRenderer::Shrink(int first, Vec2 centre, float factor) {
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        ImVec2& p = list->VtxBuffer.Data[i].pos;
        p.x = centre.x + (p.x - centre.x) * factor;
        p.y = centre.y + (p.y - centre.y) * factor;
    }
}

// A cover counts only when drawn after the button and on another layer, so a button's own picture,
// icon or neighbours in the same panel do not block it, while a pop-up opened over it does. Edges
// count as inside.
bool UiRenderer::CoveredAt(Vec2 pixel, int hitLayer, int hitOrder) const {
    for (const Cover& c : covers) {
        if (c.order > hitOrder && c.layer != hitLayer && pixel.x >= c.min.x && pixel.x <= c.max.x &&
            pixel.y >= c.min.y && pixel.y <= c.max.y) {
            return true;
        }
    }
    return false;
}

// Draws one of four things: a rounded rectangle, a plain coloured mesh, a textured picture, or a
// backdrop, which is a shaded ground with an emblem over it. All but the rounded rectangle go
// through `spriteMesh`, which each Build overwrites, so `emit` must follow its Build directly.
void UiRenderer::DrawImage(const engine::Image& image, const UiLayout::Frame& frame, float alpha,
                           const Mapper& map) {
    if (!UiLayout::Paints(image))
        return;
    Color colour = LookTable::ImageColor(image.sprite, image.color);
    // Nothing to draw when the combined alpha rounds to a zero byte.
    if (ToImColor(colour, alpha) >> IM_COL32_A_SHIFT == 0)
        return;
    const Vec2 lo = frame.min, hi = frame.max;
    if (hi.x <= lo.x || hi.y <= lo.y)
        return;
    // A plain rectangle of the image's colour, or its sprite's picture: a placeholder for a name
    // without a look, never a white box.
    LookTable::Sprite look;
    const IconTextures::Texture* texture = nullptr;
    if (image.HasSprite())
        texture = &iconTextures.For(image.sprite, look);
    const SpriteMesh::Fill fill = SpriteMesh::Fill::Of(image);
    const int grid = map.world ? 6 : 1;  // world canvases: the perspective bends the picture
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    // Captured by reference in `emit`, so the backdrop branch can change it between the ground and
    // the emblem.
    float drawAlpha = alpha;
    // The mesh's polygons in the window, with the texture (none: the plain colour) and a
    // colour from `bottom` to `top` of the rectangle.
    auto emit = [&](const IconTextures::Texture* tex, Color top, Color bottom) {
        const bool textured = tex && tex->id;
        if (textured)
            list->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex->id)));
        const ImU32 colTop = ToImColor(top, drawAlpha), colBottom = ToImColor(bottom, drawAlpha);
        // Ample: a four-cornered cell cut by at most two half-planes has at most six corners.
        ImVec2 points[32];
        for (const SpriteMesh::Polygon& poly : spriteMesh.polygons) {
            const int n = std::min(poly.count, 32);
            bool ok = true;
            for (int i = 0; i < n && ok; ++i)
                ok = map.Map(spriteMesh.vertices[static_cast<size_t>(poly.first + i)].position,
                             points[i]);
            // One corner that cannot be mapped drops the polygon, not the image: with a world
            // canvas's 6 x 6 grid the other cells still show.
            if (!ok || n < 3)
                continue;
            // A fan of n corners makes n - 2 triangles: six corners take 12 indices and 6
            // vertices.
            list->PrimReserve((n - 2) * 3, n);
            // Read after PrimReserve, which may restart the index count for a large list, and
            // before PrimWriteVtx, which advances it.
            const ImDrawIdx base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
            for (int i = 0; i < n; ++i) {
                const SpriteMesh::Vertex& v =
                    spriteMesh.vertices[static_cast<size_t>(poly.first + i)];
                ImU32 col = colTop;
                if (colTop != colBottom) {
                    // 0 at the bottom of the full rectangle and 1 at the top, so a partly filled
                    // image keeps the same shading as a full one.
                    const float t = (v.position.y - lo.y) / (hi.y - lo.y);
                    col = ToImColor(
                        Color{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                              bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t},
                        drawAlpha);
                }
                // Plain shapes sample the white pixel of the font texture, so they need no texture
                // change of their own.
                list->PrimWriteVtx(points[i], textured ? ImVec2(v.uv.x, v.uv.y) : white, col);
            }
            for (int i = 1; i + 1 < n; ++i) {
                list->PrimWriteIdx(base);
                list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
                list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
            }
        }
        if (textured)
            list->PopTextureID();
    };

    if (look.layout == LookTable::Layout::Rounded && !fill.on && !map.world) {
        // Corners rounded by a twentieth of the shorter side, on a screen canvas where the
        // rectangle stays upright.
        ImVec2 a, c;
        // The upper left and lower right corners in the window; y is flipped, hence max.y with
        // min.x. A 200 x 80 pixel rectangle gets a rounding of 4.
        if (map.Map({lo.x, hi.y}, a) && map.Map({hi.x, lo.y}, c)) {
            const float rounding = 0.05f * std::min(c.x - a.x, c.y - a.y);
            list->AddRectFilled(a, c, ToImColor(colour, alpha), rounding);
            return;
        }
    }
    if (!texture || !texture->id) {
        spriteMesh.Build(lo, hi, LookTable::Layout::Icon, 1.f, false, fill, grid);
        emit(nullptr, colour, colour);
        // The live preview goes over the plain rectangle just drawn, which remains as its
        // background.
        if (image.sprite == kPreviewSprite)
            DrawPreview(frame, alpha, map);
        return;
    }
    if (look.layout == LookTable::Layout::Backdrop) {
        // The art's ground: the image's colour, lighter towards the top.
        spriteMesh.Build(lo, hi, LookTable::Layout::Icon, 1.f, false, fill, grid);
        // A red of 0.5 rises to 0.57 at the top edge.
        const Color top{colour.r + (1.f - colour.r) * 0.14f, colour.g + (1.f - colour.g) * 0.14f,
                        colour.b + (1.f - colour.b) * 0.2f, colour.a};
        emit(nullptr, top, colour);
        colour.r = colour.g = colour.b = 1.f;  // the emblem in its own colours
        // A fading art shows the world through its ground; its emblem, drawn over that ground,
        // would stand out of it the more the longer it fades: it goes ahead of the ground.
        drawAlpha = alpha * alpha * alpha;
    }
    // For a backdrop this replaces the ground's mesh, whose triangles are already in the list. At
    // an alpha of 0.5 the ground is drawn with 0.5 and the emblem with 0.125.
    spriteMesh.Build(lo, hi, look.layout, static_cast<float>(look.aspect), image.preserveAspect,
                     fill, grid);
    emit(texture, colour, colour);
}

// The inset is taken from the height on all four sides: a 200 x 20 bar leaves 195.2 x 15.2 for the
// fill, and a value of 0.5 makes it 97.6 wide. Empty and NaN values draw nothing, and values over
// 1 fill the bar.
void UiRenderer::DrawSliderFill(const engine::Slider& slider, const UiLayout::Frame& frame,
                                float alpha, const Mapper& map) {
    const float value = slider.normalizedValue();
    if (!(value > 0.f))
        return;
    Vec2 lo = frame.min, hi = frame.max;
    const float inset = (hi.y - lo.y) * kSliderInset;
    lo += Vec2(inset);
    hi -= Vec2(inset);
    if (hi.x <= lo.x || hi.y <= lo.y)
        return;
    hi.x = lo.x + (hi.x - lo.x) * std::min(value, 1.f);
    ImVec2 a, b, c, d;
    if (map.Map(lo, a) && map.Map({hi.x, lo.y}, b) && map.Map(hi, c) && map.Map({lo.x, hi.y}, d))
        list->AddQuadFilled(a, b, c, d, ToImColor(kSliderFill, alpha));
}

void UiRenderer::DrawPreview(const UiLayout::Frame& frame, float alpha, const Mapper& map) {
    ImVec2 corner[4];
    const Vec2 lo = frame.min, hi = frame.max;
    if (!map.Map(lo, corner[0]) || !map.Map({hi.x, lo.y}, corner[1]) || !map.Map(hi, corner[2]) ||
        !map.Map({lo.x, hi.y}, corner[3])) {
        return;
    }
    Vec2 min(FLT_MAX), max(-FLT_MAX);
    for (const ImVec2& p : corner) {
        min = glm::min(min, Vec2(p.x, p.y));
        max = glm::max(max, Vec2(p.x, p.y));
    }
    // Stored before the texture check, so the size the element takes in the window is known even
    // while there is no picture to draw.
    previewPixels = max - min;
    const Vec2 area = WorldRenderer::PreviewArea(previewPixels);
    if (!previewTexture || area.x < 1.f)
        return;
    // The texture's rows run bottom up; the element's corners go bottom left, bottom right,
    // top right, top left.
    const Vec2 uv = area / static_cast<float>(WorldRenderer::kPreviewSize);
    const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(previewTexture));
    list->AddImageQuad(id, corner[0], corner[1], corner[2], corner[3], ImVec2(0.f, 0.f),
                       ImVec2(uv.x, 0.f), ImVec2(uv.x, uv.y), ImVec2(0.f, uv.y),
                       ToImColor(Color{1.f, 1.f, 1.f, 1.f}, alpha));
}

// Splits a text into runs only when its string or rich-text setting differs from the cached copy.
// The comparison also catches a new text that happens to have the address of a destroyed one.
const std::vector<engine::TextRun>& UiRenderer::RunsOf(const engine::Text& text) {
    CachedRuns& cached = runCache[&text];
    if (cached.source != text.text || cached.rich != text.richText || cached.runs.empty()) {
        cached.source = text.text;
        cached.rich = text.richText;
        cached.runs = text.Runs();
    }
    return cached.runs;
}

void UiRenderer::DrawText(const engine::Text& text, const UiLayout::Frame& rect, float alpha,
                          const Mapper& map) {
    if (text.text.empty())
        return;
    const auto& runs = RunsOf(text);
    Vec2 centre = (rect.min + rect.max) * 0.5f;
    float pixels = map.PixelScale(centre);
    if (pixels <= 0.f)
        return;
    ImVec2 topLeft, bottomRight;
    // World text is drawn flat and upright: its box is built around the mapped centre with one
    // scale, without following the canvas's tilt. On a screen canvas the corners are mapped
    // directly, the top left being min.x with max.y.
    if (map.world) {
        ImVec2 c;
        if (!map.Map(centre, c))
            return;
        Vec2 half = (rect.max - rect.min) * 0.5f * pixels;
        topLeft = ImVec2(c.x - half.x, c.y - half.y);
        bottomRight = ImVec2(c.x + half.x, c.y + half.y);
    } else {
        map.Map({rect.min.x, rect.max.y}, topLeft);
        map.Map({rect.max.x, rect.min.y}, bottomRight);
    }

    TextLayout::Lay(text, runs, pixels, Vec2(topLeft.x, topLeft.y),
                    Vec2(bottomRight.x, bottomRight.y), &MeasureText, textLayout);
    for (const TextLayout::Piece& piece : textLayout.pieces) {
        if (piece.size >= TextLayout::kMinPixels) {
            list->AddText(font, piece.size, ImVec2(piece.at.x, piece.at.y),
                          ToImColor(piece.color, alpha), piece.begin, piece.end);
        }
    }
}

// Marks the indicator's active targets, with a box around those in view and an arrow on the border
// for the rest, each only if the target asks for it. A target that wants no box or arrow gets no
// distance text either.
void UiRenderer::DrawIndicators(const SceneLists& lists, const ViewSetup& view) {
    OffScreenIndicator* indicator = lists.Indicator();
    if (!indicator || !indicator->enabled() || !indicator->gameObject().activeInHierarchy())
        return;
    const engine::Mat4 viewProj = view.projection * view.view;
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    // 1 when the shorter side is 720 pixels; at 1080 it is 1.5 and the margin becomes 54.
    const float unit = std::min(screen.x, screen.y) / 720.f;  // the markers scale with the window
    const float margin = 36.f * unit;
    PlayerController* hero = lists.Hero();
    const Vec3 from = hero ? hero->transform().position() : view.eye;
    char label[32];
    for (Target* target : indicator->ActiveTargets()) {
        if (!target || !target->enabled() || !target->gameObject().activeInHierarchy())
            continue;
        // Aim at the middle of a standing body.
        const Vec3 at = target->transform().position() + Vec3(0.f, 1.f, 0.f);
        const UiLayout::Marker m = UiLayout::PlaceMarker(viewProj * Vec4(at, 1.f), screen, margin);
        const ImU32 col = ToImColor(target->TargetColor(), 1.f);
        const ImU32 shade = IM_COL32(0, 0, 0, 120);
        const ImVec2 p(m.pixel.x, m.pixel.y);
        ImVec2 textAt = p;
        if (m.onScreen) {
            if (!target->NeedBoxIndicator())
                continue;
            const float h = 26.f * unit;
            // The dark frame goes first and is thicker, so it shows as an outline on both sides of
            // the coloured one.
            list->AddRect(ImVec2(p.x - h, p.y - h), ImVec2(p.x + h, p.y + h), shade, 3.f * unit, 0,
                          4.f * unit);
            list->AddRect(ImVec2(p.x - h, p.y - h), ImVec2(p.x + h, p.y + h), col, 3.f * unit, 0,
                          2.5f * unit);
            textAt = ImVec2(p.x, p.y + h + 4.f * unit);
        } else {
            if (!target->NeedArrowIndicator())
                continue;
            // The angle runs counter-clockwise with y up, so the sine is negated for window
            // pixels. `side` is `d` turned by a quarter.
            const float c = std::cos(m.angle), sn = -std::sin(m.angle);  // y down
            const Vec2 d(c, sn), side(-sn, c);
            const float len = 22.f * unit, wide = 13.f * unit;
            auto at2 = [&](Vec2 v) { return ImVec2(p.x + v.x, p.y + v.y); };
            // The tip lies 22 units ahead of the marker's pixel and the base 8.8 behind it.
            const ImVec2 tip = at2(d * len), left = at2(-d * len * 0.4f + side * wide),
                         right = at2(-d * len * 0.4f - side * wide);
            list->AddTriangleFilled(tip, left, right, col);
            list->AddTriangle(tip, left, right, shade, 2.f * unit);
            // The distance sits inside the border, away from the tip.
            textAt = at2(-d * len * 1.5f);
        }
        if (!target->NeedDistanceText())
            continue;
        std::snprintf(label, sizeof label, "%.0f m", target->GetDistance(from));
        const float size = 18.f * unit;
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.f, label);
        // Centred across the anchor; under a box the text hangs below it, beside an arrow it is
        // centred in height too.
        const ImVec2 corner(textAt.x - extent.x * 0.5f,
                            m.onScreen ? textAt.y : textAt.y - extent.y * 0.5f);
        list->AddText(font, size, ImVec2(corner.x + unit, corner.y + unit), shade, label);
        list->AddText(font, size, corner, IM_COL32(255, 255, 255, 235), label);
    }
}

// Takes window pixels and draws over the canvases. A radius of 100 gives a 6 pixel rim and a knob
// of radius 42.
void UiRenderer::DrawJoystick(Vec2 origin, Vec2 handle, float radius) {
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    fg->AddCircleFilled(ImVec2(origin.x, origin.y), radius, IM_COL32(0, 0, 0, 50), 48);
    fg->AddCircle(ImVec2(origin.x, origin.y), radius, IM_COL32(255, 255, 255, 170), 48,
                  radius * 0.06f);
    fg->AddCircleFilled(ImVec2(handle.x, handle.y), radius * 0.42f, IM_COL32(255, 255, 255, 200),
                        32);
}

void UiRenderer::DrawOverlay(const std::string& text) {
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    float size = 18.f;
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.f, text.c_str());
    // The text starts at 12, so this leaves 6 pixels of padding on every side.
    fg->AddRectFilled(ImVec2(6.f, 6.f), ImVec2(18.f + extent.x, 18.f + extent.y),
                      IM_COL32(0, 0, 0, 160), 4.f);
    fg->AddText(font, size, ImVec2(12.f, 12.f), IM_COL32(255, 255, 255, 255), text.c_str());
}

// Lets other code lay text out with the widths used for drawing. The widths are real only once
// Init has loaded the font.
TextLayout::Measure UiRenderer::Measure() {
    return &MeasureText;
}

void UiRenderer::DrawPaused() {
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    const ImVec2 size(static_cast<float>(width), static_cast<float>(height));
    fg->AddRectFilled(ImVec2(0.f, 0.f), size, IM_COL32(8, 10, 18, 150));
    const char* label = "Paused";
    // Nine hundredths of the shorter side, about 65 pixels at 720, and never under 28 so that a
    // small window stays readable.
    const float px = std::max(28.f, std::min(size.x, size.y) * 0.09f);
    const ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0.f, label);
    const ImVec2 at((size.x - extent.x) * 0.5f, (size.y - extent.y) * 0.5f);
    fg->AddText(font, px, ImVec2(at.x + 2.f, at.y + 2.f), IM_COL32(0, 0, 0, 160), label);
    fg->AddText(font, px, at, IM_COL32(255, 255, 255, 240), label);
}

// Goes from the last drawn button to the first, and the topmost one at the pixel decides: if it is
// covered the answer is none, not a button further down. Buttons that are not interactable are
// returned too.
engine::Button* UiRenderer::ButtonAt(Vec2 pixel) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (pixel.x >= it->min.x && pixel.x <= it->max.x && pixel.y >= it->min.y &&
            pixel.y <= it->max.y) {
            return CoveredAt(pixel, it->layer, it->order) ? nullptr : it->button;
        }
    }
    return nullptr;
}

// Index 0 is the button drawn last. An index past the end gives a default result, so a caller can
// count up until no button comes back. `covered` is tested at the box's centre only.
UiRenderer::DrawnButton UiRenderer::DrawnButtonFromTop(size_t index) const {
    DrawnButton out;
    if (index >= hits.size())
        return out;
    const Hit& hit = hits[hits.size() - 1 - index];
    out.button = hit.button;
    out.min = hit.min;
    out.max = hit.max;
    out.alpha = hit.alpha;
    out.covered = CoveredAt((hit.min + hit.max) * 0.5f, hit.layer, hit.order);
    return out;
}
