#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/ShaderProgram.h"
#include "engine/math/Vec.h"
#include "engine/render/MeshRenderer.h"

class SceneLists;
namespace engine {
class ParticleSystem;
class LineRenderer;
}  // namespace engine

// The view the world is drawn with this frame.
struct ViewSetup {
    engine::Mat4 view{1.f};
    engine::Mat4 projection{1.f};
    engine::Vec3 eye{0.f};
    engine::Vec3 forward{0.f, 0.f, 1.f};
    engine::Color background{0.55f, 0.7f, 0.85f, 1.f};
    bool fromSceneCamera = false;
};

// Draws the scene's primitives (a warm key light that casts the shadows, a cool fill, a sky
// ambient, and sides darkened towards the floor), its particle systems as billboards and its
// line renderers as camera-facing strips. Shapes between the camera and the hero fade.
class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Needs a current GL context. Returns false with a message when a shader does not build.
    bool Init(std::string& error);
    // The view of the camera controller's rendering camera, else of the main camera (its pixel
    // size set to the window), else a fixed view of the origin.
    static ViewSetup SetupView(const SceneLists& lists, int width, int height);
    // Clears to the view's background and draws the world into the current framebuffer.
    void Draw(const SceneLists& lists, const ViewSetup& view, int width, int height);

    int DrawCalls() const { return drawCalls; }

    // The preview stage's objects are left out of Draw; this draws them, seen from the stage's
    // camera, into the preview texture's bottom-left PreviewArea(pixels) for a picture of
    // `pixels` on screen (at most kPreviewSize a side, the aspect kept). Returns false
    // when there is no stage. Leaves the window's framebuffer bound with its viewport.
    static constexpr int kPreviewSize = 512;
    bool DrawPreview(const SceneLists& lists, engine::Vec2 pixels, int windowWidth,
                     int windowHeight);
    // The texture pixels (from the bottom left) a preview of `pixels` on screen fills.
    static engine::Vec2 PreviewArea(engine::Vec2 pixels);
    unsigned PreviewTexture() const { return previewTexture; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    using MeshSet = std::array<Mesh, 6>;
    struct ColorVertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;
    };
    struct Item;
    // One instance's data as the lit and shadow shaders read it.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float emission;
    };
    // Consecutive instances of one shape, drawn with one call.
    struct Batch {
        int shape;
        int first, count;
        bool blend;
        bool coarse;
    };

    // `focal` is the view's pixels per unit at unit distance: shapes that come out smaller
    // than kCoarseBelowPixels on screen are drawn with the coarse meshes.
    static constexpr float kCoarseBelowPixels = 40.f;
    void Collect(const SceneLists& lists, const engine::Vec3& eye, float focal);
    // Whether a shape drawn with `model` stands across the segment from `from` to `to`.
    static bool Hides(const engine::Mat4& model, engine::PrimitiveShape shape,
                      const engine::Vec3& from, const engine::Vec3& to);
    // Fills the instance buffer and the batches of the passes from the items.
    void BuildInstances();
    void DrawBatch(const Batch& batch);
    // Sets the lit shader's uniforms for a view; the light's shadow map covers `lightViewProj`.
    void UseLit(const engine::Mat4& viewProj, const engine::Vec3& eye,
                const engine::Mat4& lightViewProj);
    // Brings the shadow map up to date: the casters that stand still are drawn into a map of
    // their own only when one of them moves or goes, one settles, or the light's frame moves;
    // each frame copies it and adds the casters that move.
    void ShadowPass(const engine::Mat4& lightViewProj);
    void MainPass(const ViewSetup& view, const engine::Mat4& lightViewProj);
    void AddParticles(const engine::ParticleSystem& system, const engine::Vec3& right,
                      const engine::Vec3& up, uint32_t salt);
    void AddLine(const engine::LineRenderer& line, const engine::Vec3& eye);
    void DrawColorVertices(const ViewSetup& view);
    engine::Mat4 LightViewProjection(const ViewSetup& view) const;

    ShaderProgram lit, shadow, color;
    // Full detail for the views, coarse for the shadow map.
    MeshSet meshes{}, coarseMeshes{};
    unsigned shadowFbo = 0, shadowTexture = 0;
    unsigned stillFbo = 0, stillTexture = 0;
    // The map the lit pass reads: the still casters' one when nothing moves.
    unsigned shadowSource = 0;
    // Per mesh renderer (in the lists' order): its model matrix last frame, and whether it is
    // drawn into the still casters' map.
    std::vector<engine::Mat4> lastModels;
    std::vector<unsigned char> inStillMap;
    std::vector<uint16_t> stillFrames;  // how long each has stood still
    std::vector<float> fades;           // its opacity while it hides the hero, 1 when it does not
    int stillCount = 0;
    int listsVersion = -1;
    double lastDrawTime = 0.0;  // the game clock at the last drawing, for the fades
    bool stillDirty = true;
    engine::Mat4 stillLightViewProj{0.f};
    unsigned colorVao = 0, colorVbo = 0;
    size_t colorCapacity = 0;
    std::vector<Item> items, seeThrough, previewItems;
    std::vector<Instance> instances;
    std::vector<Batch> mainBatches, stillBatches, movingBatches, previewBatches;
    unsigned previewFbo = 0, previewTexture = 0, previewDepth = 0;
    unsigned instanceVbo = 0;
    size_t instanceCapacity = 0;
    std::vector<ColorVertex> colorVertices;
    int drawCalls = 0;
    // Uniform locations.
    int litViewProj = -1, litLightViewProj = -1, litLightDir = -1, litEye = -1, litShadowMap = -1;
    int shadowLightViewProj = -1;
    int colorViewProj = -1;
};
