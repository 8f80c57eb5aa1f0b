#include "game/resources/ResourcesStack.h"

#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/math/Random.h"
#include "game/combat/HitPointController.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcesStorage.h"

void ResourcesStack::Construct(PlayerController* player) {
    playerController = player;
}

void ResourcesStack::InjectFrom(engine::inject::Container& container) {
    container.Call(this, &ResourcesStack::Construct);
}

void ResourcesStack::OnEnable() {
    subscriptions.Add(ResourcesStackNotifies.AddedNotifyAction,
                      [this](ResourceType resource, int count) { AddedNotify(resource, count); });
    subscriptions.Add(ResourcesStackNotifies.CompletedNotifyAction, [this] { CompletedNotify(); });
}

void ResourcesStack::OnDisable() {
    subscriptions.Clear();
}

void ResourcesStack::AddedNotify(ResourceType resource, int count) {
    (void)resource;
    (void)count;
    // A tick for every token coming in; a quick run of them climbs in pitch.
    SoundsStorage::SomeSoundPlay(SoundType::CollectResource);
    if (notifyRoutine)
        StopRoutine(notifyRoutine);
    // A routine cannot run on an inactive object; what is pending waits for the next addition
    // made while the hero is active.
    if (!isActiveAndEnabled())
        return;
    notifyRoutine = StartRoutine(NotifyChecker());
}

void ResourcesStack::CompletedNotify() {
    if (notifyRoutine)
        StopRoutine(notifyRoutine);
}

engine::Routine ResourcesStack::NotifyChecker() {
    // Read once per run, so a changed period takes effect at the next restart.
    const float delay = checkDelayNotify;
    co_await engine::Wait(delay);
    while (true) {
        CreditCompleted();
        // If another type is already due, the pause is three periods, 0.9 s at the default 0.3,
        // which spaces out the floating numbers.
        if (ResourcesStackNotifies.GetCompletedNotify()) {
            co_await engine::Wait(2.f * delay);
            co_await engine::Wait(delay);
        } else {
            co_await engine::Wait(delay);
        }
    }
}

bool ResourcesStack::CreditCompleted() {
    StackNotify* completed = ResourcesStackNotifies.GetCompletedNotify();
    if (!completed)
        return false;
    // Copy before the entry is removed.
    const ResourceType type = completed->ResourceType;
    const int count = completed->Count;

    PlayerData* record = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    // Before the record is loaded nothing can be credited; the amount stays pending instead of
    // being dropped.
    if (!record)
        return false;
    record->Inventory.AddResource(type, count);
    ResourcesStackNotifies.RemoveNotify(type);
    SoundsStorage::SomeSoundPlay(SoundType::ResourceCredited);

    if (HitPoints::HitPointController::PlayHitPointAction.HasListeners()) {
        engine::Transform& hero = playerController ? playerController->transform() : transform();
        const engine::Vec3 position =
            hero.position() + engine::Vec3(0.f, 1.f, 0.f) + engine::Random::InsideUnitSphere();
        std::string_view icon;
        if (resourcesStorageSO) {
            if (const Resource* entry = resourcesStorageSO->Resources.GetResource(type)) {
                icon = entry->Icon;
            }
        }
        HitPoints::HitPointController::PlayHitPointAction.Invoke(
            position, count, engine::Color{1.f, 1.f, 1.f, 1.f}, icon, 1.f);
    }
    return true;
}
