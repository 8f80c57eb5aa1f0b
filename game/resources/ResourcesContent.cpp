/*
 * Binds content names to C++ types and members, and fills the resource catalogue. Registration
 * runs first and stores only descriptions plus an after-load step; that step later reads the
 * catalogue file, checks its template names against the loaded content and hands over the entries.
 * Pools and the stack refer to the catalogue by pointer, so the object found or made here has to
 * outlive them. The quoted names are the keys content uses, so renaming a member does not require
 * renaming its key, while changing a key breaks content that uses it.
 */
#include "game/resources/ResourcesContent.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointController.h"
#include "game/combat/HitPointObject.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/ParticleObject.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/EmptyObjectsPool.h"
#include "game/resources/GridPoint.h"
#include "game/resources/PickUpResource.h"
#include "game/resources/PickUpsPoolController.h"
#include "game/resources/ResourceBody.h"
#include "game/resources/ResourceMover.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesBodyPool.h"
#include "game/resources/ResourcesCountView.h"
#include "game/resources/ResourcesGrid.h"
#include "game/resources/ResourcesStack.h"
#include "game/resources/ResourcesStorage.h"
#include "game/resources/ResourcesStorageLoader.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"

namespace {

// Shared by both mover types. The member pointers are formed from T itself, so each type gets its
// own set and T must have all five members under these names.
template <typename T>
void MoverFields(TypeBuilder<T> type) {
    type.Field("moveSpeed", &T::moveSpeed)
        .Field("radiusJump", &T::radiusJump)
        .Field("resourceMoveCurve", &T::resourceMoveCurve)
        .Field("mainRigidbody", &T::mainRigidbody)
        .Field("mainCollider", &T::mainCollider);
}

}  // namespace

void RegisterResourcesContent(ComponentRegistry& r) {
    // The catalogue: the run's instance if the caller registered one, else the registry's own.
    // It is read from resources.json once the rest of the content has loaded, and every
    // template it names must exist.
    ResourcesStorage* catalogue = r.FindAsset<ResourcesStorage>(ResourcesCatalogueAsset);
    // Either way one object is used from here on, and its address stays the same when the entries
    // arrive later.
    if (!catalogue)
        catalogue = &r.OwnedAsset<ResourcesStorage>(ResourcesCatalogueAsset);
    // The lambda holds the catalogue by pointer and runs after this function has returned, so the
    // object must still exist then.
    r.AfterLoad([catalogue](const ContentLoader& loader) {
        const std::filesystem::path file = loader.ContentDir() / ResourcesCatalogueFile;
        // Reading goes into a local object: if loading or the template check throws, the catalogue
        // keeps the entries it had.
        ResourcesStorage read;
        ResourcesStorageLoader::LoadFile(file, read);
        // The loader answers whether a name exists, which keeps the resource code independent of
        // how templates are stored. The check has to wait until the templates are loaded, or valid
        // names would be refused.
        ResourcesStorageLoader::ValidateTemplates(
            read, file.generic_string(),
            [&loader](std::string_view name) { return loader.HasTemplate(name); });
        // Replaces the list inside the existing object. Pointers to the catalogue stay good, but a
        // pointer to an earlier entry does not survive this.
        catalogue->Resources.resources = std::move(read.Resources.resources);
    });

    // The hero reference is absent here because it comes through Construct, not from content.
    r.Register<ResourcesStack>("ResourcesStack")
        .Field("playerStorageSO", &ResourcesStack::playerStorageSO)
        .Field("resourcesStorageSO", &ResourcesStack::resourcesStorageSO)
        .Field("checkDelayNotify", &ResourcesStack::checkDelayNotify);

    MoverFields(r.Register<PickUpMover>("PickUpMover"));
    // The builder is passed on by value, and this copy is then used to add the one field that the
    // shared set lacks.
    auto mover = r.Register<ResourceMover>("ResourceMover");
    MoverFields(mover);
    mover.Field("ResourceType", &ResourceMover::ResourceType);

    r.Register<PickUpObject>("PickUpObject")
        .Field("playerStorageSO", &PickUpObject::playerStorageSO)
        .Field("canPickUp", &PickUpObject::canPickUp);
    // Repeats two keys listed for PickUpObject, so a change to either has to be made in both
    // places.
    r.Register<PickUpResource>("PickUpResource")
        .Field("playerStorageSO", &PickUpResource::playerStorageSO)
        .Field("canPickUp", &PickUpResource::canPickUp)
        .Field("BodyTransform", &PickUpResource::BodyTransform)
        .Field("RewardedCount", &PickUpResource::RewardedCount)
        .Field("ResourceType", &PickUpResource::ResourceType);

    r.Register<ResourcePoolController>("ResourcePoolController")
        .Field("resourcesStorageSO", &ResourcePoolController::resourcesStorageSO);
    r.Register<PickUpsPoolController>("PickUpsPoolController")
        .Field("resourcesStorageSO", &PickUpsPoolController::resourcesStorageSO);
    r.Register<ResourcesBodyPool>("ResourcesBodyPool")
        .Field("resourcesStorageSO", &ResourcesBodyPool::resourcesStorageSO);
    r.Register<ResourceBody>("ResourceBody").Field("ResourceType", &ResourceBody::ResourceType);
    r.Register<EmptyObjectsPool>("EmptyObjectsPool").Field("poolSize", &EmptyObjectsPool::poolSize);

    // CustomGrid holds these by value in gridPoints, and the shelf code keeps their addresses.
    r.Record<GridPoint>("GridPoint")
        .Field("IsBusy", &GridPoint::IsBusy)
        .Field("PointTransform", &GridPoint::PointTransform);
    r.Register<CustomGrid>("CustomGrid").Field("gridPoints", &CustomGrid::gridPoints);
    r.Register<ResourcesCountView>("ResourcesCountView")
        .Field("canvasGroup", &ResourcesCountView::canvasGroup)
        .Field("countText", &ResourcesCountView::countText);
    // The hero and the body pool are injected through Construct, so content sets just these three.
    r.Register<ResourcesGrid>("ResourcesGrid")
        .Field("canPickup", &ResourcesGrid::canPickup)
        .Field("customGrid", &ResourcesGrid::customGrid)
        .Field("resourcesCountView", &ResourcesGrid::resourcesCountView);

    // The key leaves out the C++ namespace.
    r.Register<HitPoints::HitPointObject>("HitPointObject")
        .Field("textMesh", &HitPoints::HitPointObject::textMesh)
        .Field("iconHit", &HitPoints::HitPointObject::iconHit)
        .Field("ContentContainer", &HitPoints::HitPointObject::ContentContainer);
    // The template is bound by name through TemplateName, unlike particlePrefab below, which is an
    // ordinary field.
    r.Register<HitPoints::HitPointController>("HitPointController")
        .Field("poolSize", &HitPoints::HitPointController::poolSize)
        .TemplateName("hitPointTemplate", &HitPoints::HitPointController::hitPointTemplate);

    r.Register<ParticleObject>("ParticleObject")
        .Field("particleType", &ParticleObject::particleType);
    r.Register<ParticleController>("ParticleController")
        .Field("particlePoolSize", &ParticleController::particlePoolSize)
        .Field("particlePrefab", &ParticleController::particlePrefab);
}
