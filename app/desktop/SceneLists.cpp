/*
 * Keeps per-type lists of a scene's components by checking two signals on each Sync: a shared flag
 * raised by the scene's BatchBuilt event, and a change in the object count. When either has fired,
 * Refresh searches the scene again for the lists and the single references. The accessors show the
 * state of the last Sync, so Sync has to run before they are read.
 */
#include "app/desktop/SceneLists.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Joystick.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/combat/OffScreenIndicator.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/CineCameraController.h"
#include "game/ui/ObjectRenderer.h"

namespace {

template <typename T>
void Fill(const engine::Scene& scene, std::vector<engine::Ref<T>>& out) {
    out.clear();
    for (T* c : scene.FindObjectsOfType<T>(true))
        out.emplace_back(c);
}

}  // namespace

SceneLists::~SceneLists() {
    builtSubscription.Unsubscribe();
}

void SceneLists::Sync(engine::Scene& s) {
    if (&s != scene) {
        builtSubscription.Unsubscribe();
        scene = &s;
        // Only a flag: the handler must not reach into this object after it is gone.
        std::weak_ptr<bool> flag = built;
        builtSubscription = s.BatchBuilt.Subscribe([flag](const std::vector<engine::Component*>&) {
            if (auto f = flag.lock())
                *f = true;
        });
        *built = true;
    }
    // The count alone misses an even swap: one object removed and one built between two calls
    // leaves it unchanged, and the flag is what shows it.
    if (*built || s.ObjectCount() != objectCount)
        Refresh(s);
}

void SceneLists::Refresh(engine::Scene& s) {
    *built = false;
    objectCount = s.ObjectCount();
    ++refreshes;
    Fill(s, meshes);
    Fill(s, particles);
    Fill(s, lines);
    Fill(s, canvases);
    Fill(s, joysticks);
    cameraController = s.FindObjectOfType<CineCameraController>(true);
    indicator = s.FindObjectOfType<OffScreenIndicator>(true);
    hero = s.FindObjectOfType<PlayerController>(true);
    previewStage = s.FindObjectOfType<ObjectRenderer>(true);
}

engine::Joystick* SceneLists::Joystick() const {
    for (const auto& ref : joysticks) {
        engine::Joystick* j = ref.Get();
        if (j && j->enabled() && j->gameObject().activeInHierarchy())
            return j;
    }
    return nullptr;
}
