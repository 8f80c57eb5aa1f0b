/*
 * Draws the 3D scene with OpenGL: lit meshes with shadows, particles, lines, and a separate small
 * picture of a preview stage. Init builds the programs, meshes and framebuffers and must succeed
 * first. Each Draw collects the visible shapes, packs them into one instance buffer split into
 * batches, brings the shadow map up to date, then draws the meshes and, over them, the particles
 * and lines. Shadows of shapes at rest are kept in a map of their own, redrawn only when marked
 * stale. DrawPreview reuses the batches and instances packed by the latest Draw, so it has to come
 * after it.
 */
#include "app/desktop/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/GlApi.h"
#include "app/desktop/LookTable.h"
#include "app/desktop/PrimitiveMesh.h"
#include "app/desktop/SceneLists.h"
#include "app/desktop/ShaderSources.h"
#include "app/desktop/SightFade.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/CineCameraController.h"
#include "game/tutorial/TutorialArrowPath.h"
#include "game/ui/ObjectRenderer.h"

namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec3;

// Side of both shadow maps in texels; they must match because one is copied onto the other. With a
// light radius of 18 metres a texel covers 36 / 1024, about 3.5 centimetres.
constexpr int kShadowSize = 1024;
// The longest step of game time a fade takes between two drawings (a long pause or a hitch
// does not jump it).
constexpr double kLongestFadeStep = 0.25;
// The height above the hero's feet that must stay in sight.
constexpr float kChestHeight = 1.f;
// The light's frame follows the camera in steps of this many metres.
constexpr float kLightStep = 2.f;
// Frames a shape must stand still before its shadow joins the still casters' map.
constexpr uint16_t kSettleFrames = 20;
// Each particle takes six vertices, so one system adds at most 1536 to the shared vertex list.
constexpr int kMaxParticlesPerSystem = 256;
// Vertical angle in degrees.
constexpr float kPreviewFieldOfView = 40.f;
// Line corners: y in [2, 4] marks a patterned line (x along it in texture units, y - 3 across).
constexpr float kLineAcross = 3.f;
// Unit vector from a surface to the light. The shadow map's view and the lit shader both use it,
// which keeps the shading and the shadows in agreement.
const Vec3 kTowardsLight = glm::normalize(Vec3(-0.45f, 1.f, -0.6f));

// Mixes the bits so that neighbouring inputs give unrelated outputs. The result depends on the
// input alone, which lets a particle get the same random values in every frame without being
// stored.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Maps the low 24 bits to 0..1, both ends included; a float holds 24 bits exactly, so nothing is
// rounded before the division.
float Unit(uint32_t h) {
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

// One shape to draw this frame. Collect makes these anew each time; index leads back to the
// per-renderer arrays (stillFrames, inStillMap, fades) that last from frame to frame.
struct WorldRenderer::Item {
    Mat4 model;
    LookTable::Material look;
    int shape;
    bool castShadows;
    bool coarse;  // small on screen: the coarse mesh will do
    float depth;  // distance from the eye
    int index;    // in the lists' mesh renderers
};

WorldRenderer::WorldRenderer() = default;

// Needs the GL context still current. If the GL functions were never loaded, nothing can have been
// created. Handles that are zero are skipped, since Init may have stopped halfway.
WorldRenderer::~WorldRenderer() {
    if (!gl::DeleteBuffers)
        return;
    for (MeshSet* set : {&meshes, &coarseMeshes}) {
        for (Mesh& m : *set) {
            if (m.vao)
                gl::DeleteVertexArrays(1, &m.vao);
            if (m.vbo)
                gl::DeleteBuffers(1, &m.vbo);
            if (m.ibo)
                gl::DeleteBuffers(1, &m.ibo);
        }
    }
    if (instanceVbo)
        gl::DeleteBuffers(1, &instanceVbo);
    if (colorVao)
        gl::DeleteVertexArrays(1, &colorVao);
    if (colorVbo)
        gl::DeleteBuffers(1, &colorVbo);
    if (shadowFbo)
        gl::DeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture)
        gl::DeleteTextures(1, &shadowTexture);
    if (stillFbo)
        gl::DeleteFramebuffers(1, &stillFbo);
    if (stillTexture)
        gl::DeleteTextures(1, &stillTexture);
    if (previewFbo)
        gl::DeleteFramebuffers(1, &previewFbo);
    if (previewTexture)
        gl::DeleteTextures(1, &previewTexture);
    if (previewDepth)
        gl::DeleteRenderbuffers(1, &previewDepth);
}

// Creates the GL objects that last as long as the renderer. On failure it returns false with the
// reason in error, and what was made so far is left to the destructor.
bool WorldRenderer::Init(std::string& error) {
    if (!lit.Build(ShaderSources::LitVertex(), ShaderSources::LitFragment(), error) ||
        !shadow.Build(ShaderSources::ShadowVertex(), ShaderSources::ShadowFragment(), error) ||
        !color.Build(ShaderSources::ColorVertex(), ShaderSources::ColorFragment(), error)) {
        return false;
    }
    // Locations are fixed once a program is linked, so they are looked up here and not per frame.
    litViewProj = lit.Uniform("uViewProj");
    litLightViewProj = lit.Uniform("uLightViewProj");
    litLightDir = lit.Uniform("uLightDir");
    litEye = lit.Uniform("uEye");
    litShadowMap = lit.Uniform("uShadowMap");
    shadowLightViewProj = shadow.Uniform("uLightViewProj");
    colorViewProj = color.Uniform("uViewProj");

    gl::GenBuffers(1, &instanceVbo);
    for (MeshSet* set : {&meshes, &coarseMeshes}) {
        const auto detail =
            set == &meshes ? PrimitiveMesh::Detail::Full : PrimitiveMesh::Detail::Coarse;
        // The position in the set is the PrimitiveShape value; DrawBatch relies on this when it
        // indexes by shape.
        for (int s = 0; s < static_cast<int>(set->size()); ++s) {
            PrimitiveMesh data =
                PrimitiveMesh::Build(static_cast<engine::PrimitiveShape>(s), detail);
            Mesh& m = (*set)[static_cast<size_t>(s)];
            gl::GenVertexArrays(1, &m.vao);
            // The vertex array has to be bound first: it records the attribute pointers and the
            // index buffer bound below, and DrawBatch binds only the vertex array to get them
            // back.
            gl::BindVertexArray(m.vao);
            gl::GenBuffers(1, &m.vbo);
            gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
            gl::BufferData(
                GL_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(data.vertices.size() * sizeof(PrimitiveMesh::Vertex)),
                data.vertices.data(), GL_STATIC_DRAW);
            gl::GenBuffers(1, &m.ibo);
            gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                           data.indices.data(), GL_STATIC_DRAW);
            gl::EnableVertexAttribArray(0);
            gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex),
                                    nullptr);
            gl::EnableVertexAttribArray(1);
            // The normal follows the position inside a Vertex, hence the offset of one Vec3.
            gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveMesh::Vertex),
                                    reinterpret_cast<void*>(sizeof(Vec3)));
            m.indexCount = static_cast<int>(data.indices.size());
            // The instance attributes; DrawBatch points them at its instances.
            for (GLuint loc = 4; loc <= 12; ++loc) {
                // Locations 4 to 7 hold the model matrix's columns, 8 to 10 the normal matrix's,
                // 11 the colour and 12 the emission. A divisor of 1 moves them on once per
                // instance and not once per vertex.
                gl::EnableVertexAttribArray(loc);
                gl::VertexAttribDivisor(loc, 1);
            }
        }
    }

    gl::GenVertexArrays(1, &colorVao);
    gl::BindVertexArray(colorVao);
    gl::GenBuffers(1, &colorVbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, colorVbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                            reinterpret_cast<void*>(3 * sizeof(float)));
    // A ColorVertex is nine floats: three of position, four of colour, two of texture coordinates.
    // The last pair therefore starts at float 7.
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                            reinterpret_cast<void*>(7 * sizeof(float)));
    gl::BindVertexArray(0);

    // The shadow map, and the still casters' map it starts from each frame.
    for (auto [fbo, texture] :
         {std::pair{&shadowFbo, &shadowTexture}, {&stillFbo, &stillTexture}}) {
        gl::GenTextures(1, texture);
        gl::BindTexture(GL_TEXTURE_2D, *texture);
        // Sixteen bits resolve the light's depth range to a few millimetres: plenty for the
        // shadows' bias, and half the memory and copying of more.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                       GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        // One texel compared per pixel: the lit pass's shadow lookups are most of its cost on
        // a software renderer, and four filtered texels cost it about a tenth of the frame.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Lookups beyond the edge take the border texel and do not wrap round to the far side of
        // the map.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling then returns the outcome of comparing a reference depth with the stored one:
        // passed where the reference is no farther from the light.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl::GenFramebuffers(1, fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, *fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *texture, 0);
        // These framebuffers have depth only, so colour drawing and reading are turned off; some
        // drivers call the framebuffer incomplete otherwise.
        GLenum none = GL_NONE;
        gl::DrawBuffers(1, &none);
        gl::ReadBuffer(GL_NONE);
        const bool done = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!done) {
            error = "the shadow map framebuffer is incomplete";
            return false;
        }
    }
    // Gives the lit program a real texture to bind until ShadowPass makes its choice.
    shadowSource = stillTexture;
    bool complete = false;
    // The preview stage's picture: colour with alpha (the card shows through where nothing
    // is), and depth.
    gl::GenTextures(1, &previewTexture);
    gl::BindTexture(GL_TEXTURE_2D, previewTexture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPreviewSize, kPreviewSize, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenRenderbuffers(1, &previewDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, previewDepth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kPreviewSize, kPreviewSize);
    gl::GenFramebuffers(1, &previewFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, previewFbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, previewTexture,
                             0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, previewDepth);
    complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the preview framebuffer is incomplete";
        return false;
    }
    // Starting sizes that spare early regrowth; they are not limits.
    items.reserve(1024);
    previewItems.reserve(64);
    previewBatches.reserve(8);
    instances.reserve(2048);
    mainBatches.reserve(64);
    stillBatches.reserve(16);
    movingBatches.reserve(16);
    seeThrough.reserve(256);
    colorVertices.reserve(4096);
    return true;
}

// Takes the cine controller's camera, else the main one, else a fixed view. fromSceneCamera is set
// only when a real camera was found.
ViewSetup WorldRenderer::SetupView(const SceneLists& lists, int width, int height) {
    ViewSetup v;
    engine::Camera* camera = nullptr;
    if (CineCameraController* controller = lists.CameraController())
        camera = controller->CurrencyCamera();
    if (!camera)
        camera = engine::Camera::main();
    if (camera) {
        // The window's size goes into the camera before its matrices are asked for, so that the
        // projection can follow the window's shape.
        camera->pixelWidth = static_cast<float>(width);
        camera->pixelHeight = static_cast<float>(height);
        v.view = camera->ViewMatrix();
        v.projection = camera->ProjectionMatrix();
        v.eye = camera->transform().position();
        v.forward = camera->transform().forward();
        v.background = camera->background;
        v.fromSceneCamera = true;
        return v;
    }
    // No camera yet (the boot scene): look at the origin from above and behind.
    v.eye = Vec3(0.f, 14.f, -14.f);
    // The view looks at the origin, so the direction is the eye's position negated: (0, -0.707,
    // 0.707).
    v.forward = glm::normalize(-v.eye);
    v.view = glm::lookAtLH(v.eye, Vec3(0.f), engine::kVecUp);
    // A window of height zero gets aspect 1, which avoids a division by zero.
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    v.projection = glm::perspectiveLH_NO(glm::radians(40.f), aspect, 0.3f, 500.f);
    return v;
}

// Tells whether the segment between two points passes through the shape's box. Spheres, capsules
// and cylinders are tested as boxes too, so a line that just misses their rounded edge can still
// count.
bool WorldRenderer::Hides(const Mat4& model, engine::PrimitiveShape shape, const Vec3& from,
                          const Vec3& to) {
    using engine::PrimitiveShape;
    if (shape == PrimitiveShape::Plane)
        return false;
    // A cheap first look: the segment against the shape's bounding sphere.
    const Vec3 centre(model[3]);
    // Half the sum of the three extents is never less than half the box's diagonal, so the sphere
    // surely encloses the box. An unscaled cube gets 0.5 * (1 + 2 + 1) = 2 against a true 0.87:
    // generous, but it never rejects a hit.
    const float reach = 0.5f * (glm::length(Vec3(model[0])) + 2.f * glm::length(Vec3(model[1])) +
                                glm::length(Vec3(model[2])));
    const Vec3 along = to - from;
    const float length2 = glm::dot(along, along);
    // The two ends coincide: there is no line to block, and the division below would fail.
    if (length2 < 1e-6f)
        return false;
    // The place along the segment nearest to the centre, held between its two ends.
    const float t = std::clamp(glm::dot(centre - from, along) / length2, 0.f, 1.f);
    if (glm::distance(from + along * t, centre) > reach)
        return false;
    // Then the segment against the shape's box, in the shape's own frame (capsules and
    // cylinders are two units tall).
    const Mat4 inverse = glm::inverse(model);
    // An affine map keeps proportions along a line, so t means the same in the shape's frame as in
    // the world and can be compared across axes of different scale.
    const Vec3 a(inverse * engine::Vec4(from, 1.f)), b(inverse * engine::Vec4(to, 1.f));
    const float halfHeight =
        shape == PrimitiveShape::Capsule || shape == PrimitiveShape::Cylinder ? 1.f : 0.5f;
    const Vec3 half(0.5f, halfHeight, 0.5f);
    // The stretch of the segment inside all the slabs tested so far. Starting from 0..1 leaves out
    // boxes beyond either end, while a segment that begins inside the box counts as a hit.
    float enter = 0.f, leave = 1.f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = b[axis] - a[axis];
        // Parallel to this pair of faces: it is either between them all along or never.
        if (std::abs(d) < 1e-6f) {
            if (std::abs(a[axis]) > half[axis])
                return false;
            continue;
        }
        // Where the segment crosses the two faces. From -2 to 2 with a half size of 0.5 this gives
        // 1.5 / 4 = 0.375 and 2.5 / 4 = 0.625.
        float t0 = (-half[axis] - a[axis]) / d, t1 = (half[axis] - a[axis]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// Fills the lists of shapes to draw and decides whether the still casters' map is stale. focal is
// the size in pixels of one metre seen from one metre away. It changes state kept between frames,
// so it should run once per drawing.
void WorldRenderer::Collect(const SceneLists& lists, const Vec3& eye, float focal) {
    items.clear();
    seeThrough.clear();
    previewItems.clear();
    const ObjectRenderer* stage = lists.PreviewStage();
    const engine::Transform* stageRoot = stage ? &stage->transform() : nullptr;
    const auto& renderers = lists.MeshRenderers();
    if (lists.Refreshes() != listsVersion || lastModels.size() != renderers.size()) {
        // New lists: nothing is known to stand still.
        listsVersion = lists.Refreshes();
        // The arrays are matched to the renderers by position, which a refresh may shift. A model
        // matrix has 1 in its last corner, so it never equals this zero one and every shape counts
        // as moved the first time.
        lastModels.assign(renderers.size(), Mat4(0.f));
        inStillMap.assign(renderers.size(), 0);
        stillFrames.assign(renderers.size(), 0);
        fades.assign(renderers.size(), 1.f);
        stillCount = 0;
        stillDirty = true;
    }
    // The sight line from the eye to the hero's chest: what stands across it fades.
    const PlayerController* hero = lists.Hero();
    const engine::Transform* heroRoot = hero ? &hero->transform() : nullptr;
    // Without a hero this is only a placeholder: heroRoot is tested before Hides is called.
    const Vec3 chest = heroRoot ? heroRoot->position() + Vec3(0.f, kChestHeight, 0.f) : eye;
    // The fades move with the game time gone by since the last drawing (none while paused).
    const double now = engine::Clock::time;
    // A clock set back to an earlier time gives a step of zero, not a negative one.
    const auto fadeSeconds =
        static_cast<float>(std::clamp(now - lastDrawTime, 0.0, kLongestFadeStep));
    lastDrawTime = now;
    int stillSeen = 0;
    for (size_t index = 0; index < renderers.size(); ++index) {
        engine::MeshRenderer* r = renderers[index].Get();
        // A caster skipped here is not counted in stillSeen, and the comparison with stillCount
        // after the loop then notices that it has gone.
        if (!r || !r->enabled() || r->color.a <= 0.f || !r->gameObject().activeInHierarchy())
            continue;
        Mat4 model = r->transform().localToWorldMatrix();
        // Multiplied on the right, so the offset is in the object's own units and turns and scales
        // with it.
        if (r->offset != Vec3(0.f))
            model = model * glm::translate(Mat4(1.f), r->offset);
        // An exact comparison: the smallest change counts as movement.
        const bool moved = model != lastModels[index];
        lastModels[index] = model;
        LookTable::Material look = LookTable::MaterialLook(r->material, r->color);
        if (look.color.a <= 0.f)
            continue;
        // Measured to the shape's origin, not to its nearest surface.
        const float depth = glm::length(Vec3(model[3]) - eye);
        // The shape's largest extent (capsules and cylinders are two units tall).
        const float extent =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])) * 2.f,
                      glm::length(Vec3(model[2]))});
        // The size on screen is extent * focal / depth, here multiplied out. With a focal of 935,
        // one metre at 20 metres spans about 47 pixels. The floor on depth covers a shape sitting
        // at the eye.
        const bool coarse = extent * focal < kCoarseBelowPixels * std::max(depth, 0.01f);
        // The ground takes shadows; what it would cast falls below it.
        const bool casts = r->castShadows && r->gameObject().tag != "Ground" &&
                           look.color.a >= 0.5f &&
                           !(stageRoot && r->transform().IsChildOf(stageRoot));
        // A caster of the still map that moves makes the map stale; while the map is drawn
        // again every caster standing still this frame goes into it.
        if (inStillMap[index]) {
            // Not casting any more counts like moving: its old shadow is still in the map.
            if (moved || !casts)
                stillDirty = true;
            else
                ++stillSeen;
        }
        // A caster that has stood still for a while but is not in the map is worth adding.
        stillFrames[index] =
            moved ? 0 : static_cast<uint16_t>(std::min(stillFrames[index] + 1, 1000));
        // Equality and not "at least", so the request is raised once when the wait ends and not in
        // every later frame. The count stops at 1000, far from where 16 bits would wrap.
        if (casts && !inStillMap[index] && stillFrames[index] == kSettleFrames)
            stillDirty = true;
        // Shapes between the camera and the hero fade out (still casting their shadows) and
        // back in once the hero is clear.
        const bool hides = heroRoot && look.color.a >= 1.f && Hides(model, r->shape, eye, chest) &&
                           !r->transform().IsChildOf(heroRoot);
        // A reference into the kept array, so the fade carries on from where the last drawing left
        // it.
        float& fade = fades[index];
        fade = SightFade::Step(fade, hides, fadeSeconds);
        // Applied after casts was worked out from the unfaded colour, so a fading shape keeps its
        // shadow.
        look.color.a *= fade;
        Item item{model,  look,  static_cast<int>(r->shape), casts,
                  coarse, depth, static_cast<int>(index)};
        // Shapes of the stage go to the preview alone and never show in the main view.
        if (stageRoot && r->transform().IsChildOf(stageRoot)) {
            previewItems.push_back(item);
        } else if (look.color.a < 1.f) {
            seeThrough.push_back(item);
        } else {
            items.push_back(item);
        }
    }
    // Opaque first, near to far so that the depth test spares hidden pixels (the software
    // renderers gain most); then the see-through ones far to near.
    // Grouped by shape, each shape's instances drawn with one call.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Shape comes before depth because BuildInstances can merge only neighbours. Near to far
        // therefore holds within one shape and detail level, not across the whole list.
        if (a.shape != b.shape)
            return a.shape < b.shape;
        return a.coarse != b.coarse ? a.coarse < b.coarse : a.depth < b.depth;
    });
    // A caster of the still map has gone.
    if (stillSeen != stillCount)
        stillDirty = true;
    // Blending depends on order: a farther surface has to be in the picture before a nearer one is
    // laid over it.
    std::sort(seeThrough.begin(), seeThrough.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // MainPass relies on the see-through items coming last.
    items.insert(items.end(), seeThrough.begin(), seeThrough.end());
}

// Builds the light's orthographic view round the spot the camera looks at. Draw compares the
// result with the matrix of the still map, so it has to come out identical for small camera moves.
Mat4 WorldRenderer::LightViewProjection(const ViewSetup& view) const {
    // Cover the part of the floor the camera looks at.
    Vec3 focus = view.eye + view.forward * 15.f;
    float distance = 15.f;
    // Looking down far enough to meet the floor at y = 0: from a height of 14 with forward.y at
    // -0.707, t is about 19.8. Level or upward views, and hits 200 metres away or more, keep the
    // point 15 metres ahead.
    if (view.forward.y < -0.05f) {
        float t = -view.eye.y / view.forward.y;
        if (t > 0.f && t < 200.f) {
            focus = view.eye + view.forward * t;
            distance = t;
        }
    }
    // In steps, so that the light's frame (and the still casters' map drawn in it) holds
    // while the camera moves a little.
    focus = glm::round(focus / kLightStep) * kLightStep;
    // Rounded up to whole steps too: 19.8 metres give 21.8, which becomes 22.
    float radius = std::ceil(std::clamp(distance * 1.1f, 12.f, 80.f) / kLightStep) * kLightStep;
    // The light stands mostly overhead, where the usual upward vector would be close to its line
    // of sight, so z serves as up. Placed 100 metres back with a depth range of 1 to 220, it takes
    // in casters well above the focus and ground below it.
    Mat4 lightView = glm::lookAtLH(focus + kTowardsLight * 100.f, focus, Vec3(0.f, 0.f, 1.f));
    Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.f, 220.f);
    return lightProj * lightView;
}

// Packs the instances of every pass into one buffer. A batch is a range in it, so a shape that is
// seen and casts a shadow is stored once per use. It reads stillDirty and must run before
// ShadowPass clears it.
void WorldRenderer::BuildInstances() {
    instances.clear();
    mainBatches.clear();
    stillBatches.clear();
    movingBatches.clear();
    previewBatches.clear();
    auto add = [this](const Item& item, std::vector<Batch>& batches, bool blend, bool coarse) {
        Instance in;
        const float* m = glm::value_ptr(item.model);
        std::copy(m, m + 16, in.model);
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the model matrix itself would tilt them.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const float* n = glm::value_ptr(normal);
        std::copy(n, n + 9, in.normal);
        const Color& c = item.look.color;
        in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
        in.emission = item.look.emission;
        const int index = static_cast<int>(instances.size());
        instances.push_back(in);
        // An instance joins the last batch only if it is drawn the same way and directly follows
        // it: first 10 and count 3 accept index 13. Merging keeps the draw calls few without
        // changing the order.
        if (!batches.empty() && batches.back().shape == item.shape &&
            batches.back().blend == blend && batches.back().coarse == coarse &&
            batches.back().first + batches.back().count == index) {
            ++batches.back().count;
        } else {
            batches.push_back({item.shape, index, 1, blend, coarse});
        }
    };
    for (const Item& item : items)
        add(item, mainBatches, item.look.color.a < 1.f, item.coarse);
    // The casters again, grouped by shape (the see-through ones sit out of order at the end):
    // when the still map is drawn again, the ones standing still go into it; the others are
    // drawn every frame.
    if (stillDirty) {
        // Membership is decided afresh here. A single frame at rest is enough, since the map is
        // being redrawn anyway; the longer wait in Collect only governs when to ask for a redraw.
        stillCount = 0;
        for (const Item& item : items) {
            const auto i = static_cast<size_t>(item.index);
            inStillMap[i] = item.castShadows && stillFrames[i] > 0;
            // Collect compares this count with the members it meets in the next frame.
            stillCount += inStillMap[i];
        }
    }
    // Walking shape by shape puts equal shapes next to each other, so each list gets one batch per
    // shape.
    for (int shape = 0; shape < static_cast<int>(meshes.size()); ++shape) {
        for (const Item& item : items) {
            if (item.shape != shape || !item.castShadows)
                continue;
            // Casters are drawn with the coarse mesh and without blending, whatever the main view
            // uses. Those already in a valid map are left out altogether.
            if (!inStillMap[static_cast<size_t>(item.index)])
                add(item, movingBatches, false, true);
            else if (stillDirty)
                add(item, stillBatches, false, true);
        }
    }
    for (const Item& item : previewItems)
        add(item, previewBatches, item.look.color.a < 1.f, false);
    if (instances.empty())
        return;
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t bytes = instances.size() * sizeof(Instance);
    // Grows to at least double, so a slowly rising count does not reallocate every frame: a
    // capacity of 1000 bytes asked for 1200 becomes 2000. The old contents are lost, which is
    // harmless because all instances are uploaded next.
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Draws one batch by pointing the instance attributes at its first instance, so no base instance
// parameter is needed in the draw call. The caller has the right program and state set.
void WorldRenderer::DrawBatch(const Batch& batch) {
    const MeshSet& set = batch.coarse ? coarseMeshes : meshes;
    const Mesh& m = set[static_cast<size_t>(batch.shape)];
    gl::BindVertexArray(m.vao);
    // Must be bound before the pointers are set, since each pointer remembers the buffer bound at
    // that moment.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(Instance);
    const size_t base = static_cast<size_t>(batch.first) * sizeof(Instance);
    auto at = [base](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint column = 0; column < 4; ++column) {
        // A matrix attribute takes one location per column; a model column is four floats, so
        // column 2 lies 32 bytes into the matrix.
        gl::VertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                at(offsetof(Instance, model) + column * 4 * sizeof(float)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        gl::VertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, stride,
                                at(offsetof(Instance, normal) + column * 3 * sizeof(float)));
    }
    gl::VertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    gl::VertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission)));
    // The null pointer means the start of the index buffer recorded in the vertex array.
    gl::DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    ++drawCalls;
}

// Brings the shadow depth up to date and leaves in shadowSource the map the lit pass has to read.
// Needs the depth test and depth writing on, which Draw sets beforehand.
void WorldRenderer::ShadowPass(const Mat4& lightViewProj) {
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, so that a surface
    // does not shade itself in specks.
    gl::PolygonOffset(1.5f, 2.f);
    shadow.Use();
    gl::UniformMatrix4fv(shadowLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    gl::Viewport(0, 0, kShadowSize, kShadowSize);
    if (stillDirty) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, stillFbo);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        for (const Batch& batch : stillBatches)
            DrawBatch(batch);
        stillDirty = false;
        // Remembered so that Draw can tell when the light's frame has shifted and the map no
        // longer fits.
        stillLightViewProj = lightViewProj;
    }
    // Nothing moves: the lit pass reads the still casters' map as it is. Otherwise it reads a
    // copy of it with the moving casters drawn over.
    shadowSource = stillTexture;
    if (!movingBatches.empty()) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
        // A depth copy needs matching formats and nearest filtering; Init creates both maps alike.
        // It also overwrites all of the old depth, so no clear is needed.
        gl::BlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize,
                            GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        // Binds the target for both reading and drawing again after the split used by the copy.
        gl::BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        for (const Batch& batch : movingBatches)
            DrawBatch(batch);
        shadowSource = shadowTexture;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Selects the lit program and its per-view values. For the main view it has to follow ShadowPass,
// which picks shadowSource.
void WorldRenderer::UseLit(const Mat4& viewProj, const Vec3& eye, const Mat4& lightViewProj) {
    lit.Use();
    gl::UniformMatrix4fv(litViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::UniformMatrix4fv(litLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    gl::Uniform3fv(litLightDir, 1, glm::value_ptr(kTowardsLight));
    gl::Uniform3fv(litEye, 1, glm::value_ptr(eye));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, shadowSource);
    gl::Uniform1i(litShadowMap, 0);
}

// Draws the world's shapes in batch order and puts back the culling, blending and depth writing it
// changes.
void WorldRenderer::MainPass(const ViewSetup& view, const Mat4& lightViewProj) {
    UseLit(view.projection * view.view, view.eye, lightViewProj);
    // The world is left-handed: outward faces appear clockwise on screen.
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    bool blending = false;
    for (const Batch& batch : mainBatches) {
        // Switched once and left on, since every batch after the first blended one is blended too.
        // Depth writing stops so that one see-through surface does not cut out another behind it.
        if (!blending && batch.blend) {
            blending = true;
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            gl::DepthMask(GL_FALSE);
        }
        DrawBatch(batch);
    }
    gl::Disable(GL_CULL_FACE);
    // Must be back on before the next frame: clearing the depth buffer does nothing while depth
    // writing is off.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

// Adds a camera-facing square for each living particle. No particle is stored: birth time and
// index give its whole path, so each frame works everything out again from the system's time.
// right and up are the camera's axes in the world.
void WorldRenderer::AddParticles(const engine::ParticleSystem& ps, const Vec3& right,
                                 const Vec3& up, uint32_t salt) {
    if (!ps.IsAlive())
        return;
    const float t = ps.time();
    // The floors keep the divisions below from meeting zero.
    const float life = std::max(ps.startLifetime, 0.01f);
    const float duration = std::max(ps.duration, 0.01f);
    const bool emitting = ps.isPlaying() && ps.loop;
    const Vec3 origin = ps.transform().position();
    int emitted = 0;
    auto emit = [&](float born, uint32_t index) {
        float age = t - born;
        // Not born yet, already gone, or over the limit for this system.
        if (age < 0.f || age >= life || emitted >= kMaxParticlesPerSystem)
            return;
        ++emitted;
        // Index and salt stay the same for a particle's whole life, so it keeps its direction and
        // speed from frame to frame; the salt makes systems differ from one another.
        uint32_t h = Hash(index * 2654435761U ^ salt);
        float yaw = Unit(h) * 6.2831853f;
        // Between 0.2 and 1.4 radians above the horizontal, so particles set out upwards.
        float pitch = 0.2f + Unit(Hash(h)) * 1.2f;
        // Between 60 and 100 percent of the system's speed.
        float speed = ps.startSpeed * (0.6f + 0.4f * Unit(Hash(h + 7)));
        Vec3 dir(std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch));
        float k = age / life;
        // Straight flight plus a fall of 1.5 * age squared, which is an acceleration of 3 units
        // per second squared.
        Vec3 p = origin + dir * speed * age + Vec3(0.f, -1.5f * age * age, 0.f);
        // Shrinks to half its starting size by the end of its life, while the alpha below runs
        // down to zero, so particles do not vanish abruptly.
        float half = 0.5f * ps.startSize * (1.f - 0.5f * k);
        const Color& c = ps.startColor;
        float a = c.a * (1.f - k);
        Vec3 r = right * half, u = up * half;
        Vec3 corners[4] = {p - r - u, p + r - u, p + r + u, p - r + u};
        const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            colorVertices.push_back(
                {corners[i].x, corners[i].y, corners[i].z, c.r, c.g, c.b, a, uv[i][0], uv[i][1]});
        }
    };
    // The burst at the start of each cycle, then the steady emission.
    int lastCycle = emitting ? static_cast<int>(t / duration) : 0;
    // Bursts of earlier cycles have died out. At time 5 with a life of 1.5 and cycles of 2, 3.5 /
    // 2 gives cycle 1, whose burst at time 2 is then rejected by age, and cycle 2 is drawn.
    int firstCycle = std::max(0, static_cast<int>((t - life) / duration));
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (int i = 0; i < ps.burstCount; ++i) {
            emit(static_cast<float>(cycle) * duration, static_cast<uint32_t>(cycle * 1000 + i));
        }
    }
    if (ps.emissionRate > 0.f) {
        float step = 1.f / ps.emissionRate;
        // A system that does not loop, or has been stopped, gives off nothing after its duration,
        // though its last particles live on.
        float end = emitting ? t : std::min(t, duration);
        // Starts at the oldest birth that can still be alive, so the work does not grow with
        // running time. At rate 4, time 3 and life 0.5 the loop runs from 10 to 12, births 2.5 to
        // 3.
        int first = std::max(0, static_cast<int>((t - life) / step));
        for (int j = first; static_cast<float>(j) * step <= end; ++j) {
            // The indices start high to give these particles other random values than the bursts
            // of early cycles.
            emit(static_cast<float>(j) * step, static_cast<uint32_t>(500000 + j));
            if (emitted >= kMaxParticlesPerSystem)
                break;
        }
    }
}

// Turns the line into one flat strip per segment, each turned towards the eye. Fewer than two
// points add nothing.
void WorldRenderer::AddLine(const engine::LineRenderer& line, const Vec3& eye) {
    const auto& points = line.Positions();
    const Color& c = line.color;
    // The tutorial's path carries its texture's scale and offset: chevrons along the line,
    // the scale's repeats over its whole length. Other lines are plain.
    const auto* path = line.gameObject().GetComponent<TutorialArrowPath>();
    float total = 0.f;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        total += glm::distance(points[i], points[i + 1]);
    // A length near zero is ruled out because the scale is divided by it.
    const bool patterned = path && total > 1e-4f && path->textureScale.x != 0.f;
    // Texture units per metre: a scale of 10 over a path of 5 metres gives 2.
    const float perMetre = patterned ? path->textureScale.x / total : 0.f;
    const float offset = patterned ? path->textureOffset.x : 0.f;
    float travelled = 0.f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 a = points[i], b = points[i + 1];
        Vec3 along = b - a;
        const float length = glm::length(along);
        // Perpendicular to both the segment and the sight line to its middle, so the strip shows
        // its full width to the eye.
        Vec3 side = glm::cross(along, eye - (a + b) * 0.5f);
        float len = glm::length(side);
        // The segment has no length or points straight at the eye, so it has no side to widen. Its
        // length still counts, or the pattern would jump on the next segment.
        if (len < 1e-6f) {
            travelled += length;
            continue;
        }
        // Brings the side to half the width, as it is laid off both ways from the line.
        side *= 0.5f * line.width / len;
        Vec3 q[4] = {a - side, b - side, b + side, a + side};
        const float u0 = offset + travelled * perMetre,
                    u1 = offset + (travelled + length) * perMetre;
        const float u[4] = {u0, u1, u1, u0};
        const float v[4] = {-1.f, -1.f, 1.f, 1.f};
        for (int k : {0, 1, 2, 0, 2, 3}) {
            // Across the line v goes from -1 to 1, which the shift turns into 2 to 4; plain lines
            // send zeros.
            colorVertices.push_back({q[k].x, q[k].y, q[k].z, c.r, c.g, c.b, c.a,
                                     patterned ? u[k] : 0.f, patterned ? kLineAcross + v[k] : 0.f});
        }
        travelled += length;
    }
}

// Draws the gathered particles and lines in a single call, in the order they were added. They are
// tested against the world's depth but do not write their own, so they do not hide one another.
void WorldRenderer::DrawColorVertices(const ViewSetup& view) {
    if (colorVertices.empty())
        return;
    gl::BindVertexArray(colorVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, colorVbo);
    size_t bytes = colorVertices.size() * sizeof(ColorVertex);
    if (bytes > colorCapacity) {
        // Same growth rule as the instance buffer: at least double, then a full upload.
        colorCapacity = std::max(bytes, colorCapacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colorCapacity), nullptr,
                       GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), colorVertices.data());
    color.Use();
    Mat4 viewProj = view.projection * view.view;
    gl::UniformMatrix4fv(colorViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(colorVertices.size()));
    ++drawCalls;
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

// Draws a whole frame into the window's framebuffer. The order matters: collecting and the light
// matrix settle whether the still map is stale, packing acts on that, and the shadow map has to be
// ready before the lit pass.
void WorldRenderer::Draw(const SceneLists& lists, const ViewSetup& view, int width, int height) {
    drawCalls = 0;
    // The projection's [1][1] is one over the tangent of half the vertical angle. At 60 degrees
    // and 1080 pixels this gives 1.732 * 540, about 935 pixels.
    Collect(lists, view.eye, view.projection[1][1] * 0.5f * static_cast<float>(height));
    const Mat4 lightViewProj = LightViewProjection(view);
    // An exact comparison works because the light's frame moves in whole steps.
    if (lightViewProj != stillLightViewProj)
        stillDirty = true;
    BuildInstances();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Set before the clears in the shadow and main passes, which would leave depth untouched
    // otherwise.
    gl::DepthMask(GL_TRUE);
    ShadowPass(lightViewProj);

    // ShadowPass left the viewport at the shadow map's size.
    gl::Viewport(0, 0, width, height);
    gl::ClearColor(view.background.r, view.background.g, view.background.b, 1.f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    MainPass(view, lightViewProj);

    colorVertices.clear();
    // The rows of the view matrix's rotation are the camera's axes in world space; glm indexes by
    // column first, hence the changing first index.
    Vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    Vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    uint32_t salt = 1;
    for (const auto& ref : lists.ParticleSystems()) {
        engine::ParticleSystem* ps = ref.Get();
        if (ps && ps->enabled() && ps->gameObject().activeInHierarchy())
            AddParticles(*ps, right, up, salt);
        // Counted for skipped systems too, so that one switching off does not change the look of
        // those after it.
        ++salt;
    }
    for (const auto& ref : lists.LineRenderers()) {
        engine::LineRenderer* line = ref.Get();
        if (line && line->enabled() && line->gameObject().activeInHierarchy())
            AddLine(*line, view.eye);
    }
    DrawColorVertices(view);
    gl::Disable(GL_DEPTH_TEST);
}

// The part of the preview texture to use for a picture of this many pixels. It is shrunk to fit
// with its proportions kept, never enlarged: a request twice the texture's side in width and one
// side in height gets the full width and half the height.
engine::Vec2 WorldRenderer::PreviewArea(engine::Vec2 pixels) {
    // Written as a negation so that NaN, which fails every comparison, is turned away as well.
    if (!(pixels.x >= 1.f && pixels.y >= 1.f))
        return engine::Vec2(0.f);
    const float side = static_cast<float>(kPreviewSize);
    const float k = std::min(1.f, side / std::max(pixels.x, pixels.y));
    // The lower bound keeps a very thin strip at one pixel after rounding down.
    return glm::clamp(glm::floor(pixels * k), engine::Vec2(1.f), engine::Vec2(side));
}

// Draws the stage's shapes into the lower left part of the preview texture, of the size
// PreviewArea gives. Returns false, with nothing drawn, when there is no stage or no area.
bool WorldRenderer::DrawPreview(const SceneLists& lists, engine::Vec2 pixels, int windowWidth,
                                int windowHeight) {
    const ObjectRenderer* stage = lists.PreviewStage();
    const engine::Vec2 area = PreviewArea(pixels);
    if (!stage || area.x < 1.f)
        return false;
    // The stage films from its camera; without one, from a little behind and above its origin.
    Vec3 eye = stage->transform().position() + Vec3(0.f, 1.5f, -2.5f);
    Vec3 forward(0.f, 0.f, 1.f), up = engine::kVecUp;
    if (const engine::Transform* camera = stage->cameraTransform) {
        eye = camera->position();
        forward = camera->forward();
        up = camera->up();
    }
    const int w = static_cast<int>(area.x), h = static_cast<int>(area.y);
    const Mat4 view = glm::lookAtLH(eye, eye + forward, up);
    const Mat4 projection =
        glm::perspectiveLH_NO(glm::radians(kPreviewFieldOfView),
                              static_cast<float>(w) / static_cast<float>(h), 0.1f, 50.f);
    gl::BindFramebuffer(GL_FRAMEBUFFER, previewFbo);
    gl::Viewport(0, 0, w, h);
    // Clearing ignores the viewport, so the scissor confines it to the part in use.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(0, 0, w, h);
    // Alpha zero leaves the empty parts of the picture transparent.
    gl::ClearColor(0.f, 0.f, 0.f, 0.f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    // No shadows on the stage: a light matrix that puts every point outside the shadow map.
    Mat4 outside(0.f);
    // The other columns are zero, so the position drops out and every point becomes (2, 2, 0, 1),
    // past the edge at 1.
    outside[3] = engine::Vec4(2.f, 2.f, 0.f, 1.f);
    UseLit(projection * view, eye, outside);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::FrontFace(GL_CW);
    for (const Batch& batch : previewBatches) {
        if (batch.blend) {
            gl::Enable(GL_BLEND);
            gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        DrawBatch(batch);
    }
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
    // Back to the window's framebuffer and size, so that later drawing does not land in the
    // preview.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, windowWidth, windowHeight);
    return true;
}
