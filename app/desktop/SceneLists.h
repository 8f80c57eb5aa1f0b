#pragma once

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
class MeshRenderer;
class ParticleSystem;
class LineRenderer;
class Canvas;
class Joystick;
}  // namespace engine
class CineCameraController;
class ObjectRenderer;
class OffScreenIndicator;
class PlayerController;

// The components the window draws, found once and kept: the lists are searched again only when
// the scene's object count changes or the scene has built something (content, templates,
// pools growing), so a steady frame walks them without searching or allocating. Inactive
// objects stay in the lists (pools switch objects on and off all the time); the drawing code
// skips what is not active and enabled, and a destroyed component reads as null.
class SceneLists {
public:
    SceneLists() = default;
    ~SceneLists();
    SceneLists(const SceneLists&) = delete;
    SceneLists& operator=(const SceneLists&) = delete;

    // Brings the lists up to date with `scene`; cheap when nothing was built or removed.
    void Sync(engine::Scene& scene);

    const std::vector<engine::Ref<engine::MeshRenderer>>& MeshRenderers() const { return meshes; }
    const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems() const {
        return particles;
    }
    const std::vector<engine::Ref<engine::LineRenderer>>& LineRenderers() const { return lines; }
    const std::vector<engine::Ref<engine::Canvas>>& Canvases() const { return canvases; }
    // The first active, enabled joystick, or none.
    engine::Joystick* Joystick() const;
    CineCameraController* CameraController() const { return cameraController.Get(); }
    // The off-screen indicator service, or none.
    OffScreenIndicator* Indicator() const { return indicator.Get(); }
    // The hero, or none.
    PlayerController* Hero() const { return hero.Get(); }
    // The preview stage of the mutant panel (its objects are drawn only into the card's
    // picture), or none.
    ObjectRenderer* PreviewStage() const { return previewStage.Get(); }

    // How many times the lists were searched again (for tests).
    int Refreshes() const { return refreshes; }

private:
    void Refresh(engine::Scene& scene);

    engine::Scene* scene = nullptr;
    int objectCount = -1;
    std::shared_ptr<bool> built = std::make_shared<bool>(true);
    engine::Subscription builtSubscription;
    int refreshes = 0;
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    std::vector<engine::Ref<engine::LineRenderer>> lines;
    std::vector<engine::Ref<engine::Canvas>> canvases;
    std::vector<engine::Ref<engine::Joystick>> joysticks;
    engine::Ref<CineCameraController> cameraController;
    engine::Ref<OffScreenIndicator> indicator;
    engine::Ref<PlayerController> hero;
    engine::Ref<ObjectRenderer> previewStage;
};
