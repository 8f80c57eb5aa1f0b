#include "game/ui/ObjectRenderer.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/BodyRenderer.h"
#include "game/combat/DummyBody.h"
#include "game/ui/IObjectRender.h"

namespace {

// Pairs of a source component and its copy whose references are mapped once the whole tree is
// built.
struct CopyMap {
    std::vector<std::pair<const engine::MeshRenderer*, engine::MeshRenderer*>> meshes;
    std::vector<std::pair<const BodyRenderer*, BodyRenderer*>> bodies;

    engine::MeshRenderer* MeshOf(const engine::MeshRenderer* source) const {
        for (const auto& [from, to] : meshes) {
            if (from == source)
                return to;
        }
        return nullptr;
    }
};

// Copies what makes a preview body: the tree of objects with their transforms, tags and active
// flags, the mesh renderers and the body components. Other components (colliders, behaviour)
// are not part of a preview and stay behind.
engine::GameObject* CopyTree(engine::Scene& scene, const engine::GameObject& source,
                             engine::Transform* parent, CopyMap& map) {
    engine::GameObject* made = scene.CreateGameObject(source.name, parent);
    made->tag = source.tag;
    made->layer = source.layer;
    engine::Transform& from = source.transform();
    engine::Transform& to = made->transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    made->SetActive(source.activeSelf());

    for (const auto& component : source.Components()) {
        if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component.get())) {
            auto* copy = made->AddComponent<engine::MeshRenderer>();
            copy->shape = mesh->shape;
            copy->color = mesh->color;
            copy->material = mesh->material;
            copy->castShadows = mesh->castShadows;
            copy->offset = mesh->offset;
            copy->SetEnabled(mesh->enabled());
            map.meshes.emplace_back(mesh, copy);
        } else if (auto* body = dynamic_cast<const BodyRenderer*>(component.get())) {
            auto* copy = made->AddComponent<BodyRenderer>();
            copy->playerStorageSO = body->playerStorageSO;
            copy->materialsStorageSO = body->materialsStorageSO;
            copy->MutantType = body->MutantType;
            map.bodies.emplace_back(body, copy);
        } else if (dynamic_cast<const DummyBody*>(component.get())) {
            made->AddComponent<DummyBody>();
        }
    }
    for (engine::Transform* child : from.Children())
        CopyTree(scene, child->gameObject(), &to, map);
    return made;
}

}  // namespace

engine::GameObject* ObjectRenderer::Copy(engine::GameObject& source) {
    CopyMap map;
    engine::Scene& s = scene();
    // Every field is set before the copy's hooks run.
    s.BeginBatch();
    engine::GameObject* made = CopyTree(s, source, contentTransform, map);
    // A reference inside the body maps to the copy's own renderer; one outside it is kept.
    for (const auto& [from, to] : map.bodies) {
        engine::MeshRenderer* mine = map.MeshOf(from->mainMeshRenderer);
        to->mainMeshRenderer = mine ? mine : from->mainMeshRenderer;
    }
    // The preview bodies wait inactive in the scene; their copy is on show.
    made->SetActive(true);
    s.EndBatch();
    return made;
}

void ObjectRenderer::SetObjectRenderer(engine::Vec3 cameraOffset, IObjectRender* object) {
    if (cameraTransform)
        cameraTransform->SetLocalPosition(cameraOffset);
    if (engine::GameObject* old = copy.Get())
        engine::Object::Destroy(old);
    copy.Reset();
    currencyObject = nullptr;

    engine::GameObject* source = object ? object->Object() : nullptr;
    if (!source)
        return;
    engine::GameObject* made = Copy(*source);
    copy = made;
    made->transform().SetLocalPosition(engine::Vec3(0.f));
    made->transform().SetLocalEulerAngles(engine::Vec3(0.f));
    currencyObject = made->GetComponentInChildren<IObjectRender>(true);
    if (currencyObject)
        currencyObject->Config();
}
