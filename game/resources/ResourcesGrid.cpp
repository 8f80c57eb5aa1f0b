/*
 * Moves units across a shelf: AddResource reserves a slot and requests a token flight, the landing
 * callback places a body through OnPlayResourceMove, and PickUp or DropResource returns bodies and
 * frees their slots. Two pieces of state must agree: the busy flags of the slots and gridPairs,
 * which ties a slot to its body. A slot may be busy without a pair, as while its token is in
 * flight. Counts read the flags, whereas removal goes by the pairs.
 */
#include "game/resources/ResourcesGrid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Keyboard.h"
#include "game/frame/Tags.h"
#include "game/hero/PlayerController.h"
#include "game/presentation/SoundsStorage.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/ResourceBody.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesBodyPool.h"
#include "game/resources/ResourcesCountView.h"
#include "game/resources/ResourcesStack.h"

void ResourcesGrid::Construct(PlayerController* player, ResourcesBodyPool* pool) {
    playerController = player;
    resourcesBodyPool = pool;
}

void ResourcesGrid::InjectFrom(engine::inject::Container& container) {
    container.Call(this, &ResourcesGrid::Construct);
}

int ResourcesGrid::Size() const {
    return customGrid ? customGrid->Size() : 0;
}

int ResourcesGrid::Count() const {
    return customGrid ? customGrid->Count() : 0;
}

void ResourcesGrid::OnCreate() {
    // OnPlayResourceMove keeps at most one pair per slot, so this capacity is enough for a full
    // shelf.
    gridPairs.reserve(customGrid ? customGrid->gridPoints.size() : 0);
    if (resourcesCountView)
        resourcesCountView->Set(0, 0);
}

void ResourcesGrid::UpdateData() {}

void ResourcesGrid::AddResource(engine::Vec3 origin, ResourceType resource) {
    GridPoint* point = customGrid ? customGrid->GetFreePoint() : nullptr;
    if (!point)
        return;
    // Reserved before the flight, so that the next unit gets another slot: with 2 of 6 slots
    // taken, three calls in a row bring Count to 5 before any token lands.
    point->SetBusy(true);
    if (!ResourcePoolController::PlayResourceMoveAction.HasListeners()) {
        // Without a token pool nothing would ever land and the slot would stay reserved for
        // good: the unit lands at once instead.
        OnPlayResourceMove(point, resource);
        return;
    }
    // The shelf may be gone when the token lands; the callback checks this reference before it
    // touches the shelf or the slot.
    engine::Ref<ResourcesGrid> self(this);
    ResourcePoolController::PlayResourceMoveAction.Invoke(
        origin, point->PointTransform, resource,
        [self, point, resource] {
            if (!self)
                return;
            self->OnPlayResourceMove(point, resource);
            SoundsStorage::SomeSoundPlayAt(SoundType::ShelfFilled,
                                           point->PointTransform ? point->PointTransform->position()
                                                                 : self->transform().position());
        },
        false);
}

void ResourcesGrid::OnPlayResourceMove(GridPoint* freeSpot, ResourceType resource) {
    ResourceBody* body = resourcesBodyPool ? resourcesBodyPool->GetFreeBody(resource) : nullptr;
    if (!body || !freeSpot)
        return;
    engine::Transform* spot = freeSpot->PointTransform;
    body->Config(spot ? spot->position() : transform().position(),
                 spot ? spot->eulerAngles() : engine::Vec3(0.f), spot);
    // A slot already listed gets its new body in place and keeps its position in the order.
    bool replaced = false;
    for (auto& pair : gridPairs) {
        if (pair.first == freeSpot) {
            pair.second = body;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        gridPairs.emplace_back(freeSpot, body);
    UpdateLabel();
}

void ResourcesGrid::DropResource(ResourceType resource) {
    for (auto it = gridPairs.begin(); it != gridPairs.end(); ++it) {
        if (it->second->ResourceType != resource)
            continue;
        it->second->Reserve();
        // The slot is empty now; keeping it taken would shrink the shelf for good.
        it->first->SetBusy(false);
        // Erasing invalidates the iterator, so the loop has to end here; one call removes one
        // unit.
        gridPairs.erase(it);
        UpdateLabel();
        return;
    }
}

void ResourcesGrid::PickUp() {
    engine::Transform* hero = playerController ? &playerController->transform() : nullptr;
    for (auto& [point, body] : gridPairs) {
        if (!point->IsBusy)
            continue;
        const ResourceType type = body->ResourceType;
        if (ResourcePoolController::PlayResourceMoveAction.HasListeners()) {
            const engine::Vec3 from =
                point->PointTransform ? point->PointTransform->position() : transform().position();
            // This token is for show and has no callback: the unit joins the pending list below
            // without waiting for it to arrive.
            ResourcePoolController::PlayResourceMoveAction.Invoke(from, hero, type, nullptr, false);
        }
        if (playerController && playerController->ResourcesStack) {
            playerController->ResourcesStack->ResourcesStackNotifies.AddNotify(type, 1);
        }
        body->Reserve();
        point->SetBusy(false);
    }
    // Cleared after the loop, as erasing inside it would break the iteration. Slots still awaiting
    // a token have no pair and stay busy: with 3 bodies resting and 1 unit in flight, Count goes
    // from 4 to 1.
    gridPairs.clear();
    UpdateLabel();
}

void ResourcesGrid::FillStack() {
    if (!customGrid)
        return;
    while (GridPoint* point = customGrid->GetFreePoint()) {
        // GetFreePoint does not mark the slot, so without this the loop would get the same one
        // forever.
        point->SetBusy(true);
        OnPlayResourceMove(point, ResourceType::DNA);
    }
}

std::pair<GridPoint*, ResourceBody*> ResourcesGrid::GetFirstBody() {
    if (!customGrid)
        return {nullptr, nullptr};
    for (auto it = customGrid->gridPoints.rbegin(); it != customGrid->gridPoints.rend(); ++it) {
        if (!it->IsBusy)
            continue;
        // A busy slot without a pair is passed over: if the last slot awaits its token, the search
        // goes on to the one before it.
        for (auto& pair : gridPairs) {
            if (pair.first == &*it)
                return pair;
        }
    }
    return {nullptr, nullptr};
}

void ResourcesGrid::LateUpdate() {
    if (engine::Keyboard::GetKeyDown(engine::Key::Q))
        FillStack();
}

void ResourcesGrid::OnTriggerEnter(engine::Collider& other) {
    // The flag gates only this trigger; a direct call to PickUp ignores it.
    if (canPickup && other.gameObject().CompareTag(Tags::Player))
        PickUp();
}

// Runs when a body is placed or taken, not when a slot is reserved, so a reservation shows up only
// with the next such change.
void ResourcesGrid::UpdateLabel() {
    if (resourcesCountView)
        resourcesCountView->Set(Count(), Size());
}
