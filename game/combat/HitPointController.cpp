#include "game/combat/HitPointController.h"

#include <algorithm>
#include <bit>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointObject.h"
#include "game/presentation/CineCameraController.h"

namespace HitPoints {

void HitPointController::Construct(CineCameraController* camera) {
    cameraController = camera;
}

void HitPointController::InjectFrom(engine::inject::Container& container) {
    container.Call(this, &HitPointController::Construct);
}

void HitPointController::OnCreate() {
    _hitPointObjects.reserve(static_cast<size_t>(std::max(poolSize, 0)) + 8);
    freeLabels.reserve(_hitPointObjects.capacity() / 64 + 1);
    for (int i = 0; i < poolSize; ++i) {
        if (!Create())
            break;
    }
}

void HitPointController::OnEnable() {
    subscriptions.Add(
        PlayHitPointAction,
        [this](engine::Vec3 position, int count, engine::Color color, std::string_view icon,
               float scale) { PlayHitPoint(position, count, color, icon, scale); });
    subscriptions.Add(PlayHitPointStringAction,
                      [this](engine::Vec3 position, std::string_view text, engine::Color color,
                             std::string_view icon,
                             float scale) { PlayHitPoint(position, text, color, icon, scale); });
}

void HitPointController::OnDisable() {
    subscriptions.Clear();
}

void HitPointController::PlayHitPoint(engine::Vec3 position, int count, engine::Color color,
                                      std::string_view icon, float scale) {
    if (count == 0)
        return;
    if (HitPointObject* label = Prepare(position, color, scale))
        label->Play(count, icon);
}

void HitPointController::PlayHitPoint(engine::Vec3 position, std::string_view text,
                                      engine::Color color, std::string_view icon, float scale) {
    if (HitPointObject* label = Prepare(position, color, scale))
        label->Play(text, icon);
}

HitPointObject* HitPointController::Prepare(engine::Vec3 position, engine::Color color,
                                            float scale) {
    HitPointObject* label = GetFree();
    if (!label)
        return nullptr;
    if (label->textMesh)
        label->textMesh->color = color;
    label->transform().SetPosition(position);
    if (label->ContentContainer)
        label->ContentContainer->localScale = engine::Vec3(scale);
    engine::Camera* camera = cameraController ? cameraController->CurrencyCamera() : nullptr;
    if (camera)
        label->transform().LookAt(camera->transform().position());
    label->gameObject().SetActive(true);
    return label;
}

HitPointObject* HitPointController::GetFree() {
    for (size_t word = 0; word < freeLabels.size(); ++word) {
        if (freeLabels[word] != 0)
            return _hitPointObjects[word * 64 +
                                    static_cast<size_t>(std::countr_zero(freeLabels[word]))];
    }
    return Create();
}

void HitPointController::LabelBusyChanged(size_t index, bool busy) {
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (busy) {
        freeLabels[index / 64] &= ~bit;
    } else {
        freeLabels[index / 64] |= bit;
    }
}

HitPointObject* HitPointController::Create() {
    engine::GameObject* go =
        scene().Instantiate(hitPointTemplate, &transform(), transform().position());
    HitPointObject* label = go ? go->GetComponent<HitPointObject>() : nullptr;
    if (!label) {
        // Content validation makes this unreachable for loaded scenes.
        engine::Log::Error("HitPointController: template \"" + hitPointTemplate +
                           "\" has no HitPointObject");
        if (go)
            scene().Destroy(go);
        return nullptr;
    }
    go->SetActive(false);
    label->pool = this;
    label->poolIndex = _hitPointObjects.size();
    _hitPointObjects.push_back(label);
    if (freeLabels.size() * 64 < _hitPointObjects.size())
        freeLabels.push_back(0);
    label->SetBusy(false);
    return label;
}

}  // namespace HitPoints
