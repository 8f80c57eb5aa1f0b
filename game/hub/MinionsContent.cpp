/*
 * Makes the minion-related components known to the content loader and checks the content they
 * depend on. RegisterMinionsContent binds field names to members at once, but leaves the checks to
 * a callback that runs after loading, when the templates are known. That callback first requires
 * the minion template to exist, then reads the scene and template files again and walks their
 * object trees in search of hire zones with a negative price.
 */
#include "game/hub/MinionsContent.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/storage/JsonReader.h"
#include "game/combat/HeroStats.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroTools.h"
#include "game/hub/BarEventTrigger.h"
#include "game/hub/BarEventZone.h"
#include "game/hub/DNAMining.h"
#include "game/hub/HubNavigation.h"
#include "game/hub/Minion.h"
#include "game/hub/MinionInteractionZone.h"
#include "game/hub/MinionStorage.h"
#include "game/hub/Room.h"
#include "game/hub/RoomEventZone.h"
#include "game/hub/RoomMinions.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/ResourcesGrid.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/CurveReader.h"

namespace {

constexpr const char* kMinionStorageAsset = "MinionStorage";
// Used both to register the zone and to find it in the files, so the check cannot drift from the
// registered name; the same holds for kPriceCurve.
constexpr const char* kZoneType = "MinionInteractionZone";
constexpr const char* kPriceCurve = "priceCurve";

// Refuses a hire price below 0 for the first or the second minion.
void CheckPriceCurve(const engine::JsonReader& zone) {
    // A zone without the field keeps the default curve of the component, and there is nothing in
    // the file to check.
    std::optional<engine::JsonReader> node = zone.Find(kPriceCurve);
    if (!node)
        return;
    const engine::Curve curve = CurveReader::Read(*node);
    // Hiring stops at two minions, so the price is only ever asked for with 0 or 1 already hired;
    // the curve may do anything beyond that.
    for (int hired = 0; hired <= 1; ++hired) {
        const float price = curve.Evaluate(static_cast<float>(hired));
        // The raw value is tested, before the truncation done by getPrice: -0.4 is refused here
        // although it would be truncated to a price of 0.
        if (price < 0.f) {
            node->Fail("the price of a minion with " + std::to_string(hired) +
                       " hired is negative (" + std::to_string(price) + ")");
        }
    }
}

// Checks the hire zones of one object and then, by recursion, those of its children at any depth.
// Entries of an unexpected kind are passed over, not reported.
void CheckObject(const engine::JsonReader& object) {
    if (!object.IsObject())
        return;
    if (std::optional<engine::JsonReader> components = object.Find("components");
        components && components->IsArray()) {
        for (std::size_t i = 0; i < components->Size(); ++i) {
            const engine::JsonReader entry = components->At(i);
            if (!entry.IsObject())
                continue;
            std::optional<engine::JsonReader> type = entry.Find("type");
            // The node is tested for being a string before String is called, so a type of another
            // kind is skipped here.
            if (type && type->Node().is_string() && type->String() == kZoneType)
                CheckPriceCurve(entry);
        }
    }
    if (std::optional<engine::JsonReader> children = object.Find("children");
        children && children->IsArray()) {
        for (std::size_t i = 0; i < children->Size(); ++i)
            CheckObject(children->At(i));
    }
}

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overload reports a missing folder as false instead of throwing, so content
    // without scenes or templates yields an empty list.
    if (!std::filesystem::is_directory(folder, ec))
        return files;
    // Only the folder itself is listed; files in subfolders are not visited.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting makes the files be checked in the same order
    // everywhere, so the same mistake is reported first on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// The loader has validated the structure already; this only looks for hire zones.
void CheckPriceCurves(const ContentLoader& loader) {
    // Scene files hold their root objects in an array.
    for (const auto& file : JsonFiles(loader.ContentDir() / "scenes")) {
        const nlohmann::ordered_json document = engine::JsonReader::ParseFile(file);
        const engine::JsonReader root(document, file.string());
        if (std::optional<engine::JsonReader> objects = root.Find("objects");
            objects && objects->IsArray()) {
            for (std::size_t i = 0; i < objects->Size(); ++i)
                CheckObject(objects->At(i));
        }
    }
    // Template files hold an object keyed by template name, so the roots are reached through the
    // keys.
    for (const auto& file : JsonFiles(loader.ContentDir() / "templates")) {
        const nlohmann::ordered_json document = engine::JsonReader::ParseFile(file);
        const engine::JsonReader root(document, file.string());
        if (std::optional<engine::JsonReader> templates = root.Find("templates");
            templates && templates->IsObject()) {
            for (const std::string& name : templates->Keys())
                CheckObject((*templates)[name]);
        }
    }
}

}  // namespace

// Must be called before the content is loaded, since both the field bindings and the callback take
// effect during or after loading.
void RegisterMinionsContent(ComponentRegistry& r) {
    // An asset already registered under this name is reused, so that there is one configuration; a
    // default one is made only when none is found.
    MinionStorage* storage = r.FindAsset<MinionStorage>(kMinionStorageAsset);
    if (!storage)
        storage = &r.OwnedAsset<MinionStorage>(kMinionStorageAsset);
    // The pointer is captured, not the template name, so the name is read when the callback runs
    // and a value set in the meantime counts. The storage must therefore live until then.
    r.AfterLoad([storage](const ContentLoader& loader) {
        if (!loader.HasTemplate(storage->MinionTemplate)) {
            throw engine::JsonError(
                (loader.ContentDir() / "templates").string(), "",
                "no template named \"" + storage->MinionTemplate + "\" for the minions");
        }
        CheckPriceCurves(loader);
    });

    // The engine's agent had no registration yet; minions are its first users in content.
    r.Register<engine::NavAgent>("NavAgent")
        .Field("speed", &engine::NavAgent::speed)
        .Field("angularSpeed", &engine::NavAgent::angularSpeed)
        .Field("acceleration", &engine::NavAgent::acceleration)
        .Field("stoppingDistance", &engine::NavAgent::stoppingDistance)
        .Field("radius", &engine::NavAgent::radius)
        .Field("height", &engine::NavAgent::height)
        .Field("baseOffset", &engine::NavAgent::baseOffset)
        .Field("autoBraking", &engine::NavAgent::autoBraking)
        .Field("updateRotation", &engine::NavAgent::updateRotation)
        .Field("obstacleAvoidance", &engine::NavAgent::obstacleAvoidance);
    // The strings here and below are the keys used in the content files; renaming a member is
    // harmless, renaming a key breaks the files that use it.
    r.Register<Minion>("Minion")
        .Field("agent", &Minion::agent)
        .Field("AnimationController", &Minion::AnimationController)
        .Field("Tools", &Minion::Tools)
        .Field("heroStats", &Minion::heroStats)
        .Field("team", &Minion::team);
    r.Register<RoomMinions>("RoomMinions")
        .Field("playerStorageSO", &RoomMinions::playerStorageSO)
        .Field("minionStorageSO", &RoomMinions::minionStorageSO)
        .Field("parentRoom", &RoomMinions::parentRoom)
        .Field("Mining", &RoomMinions::Mining)
        .Field("minionSpawnPoint", &RoomMinions::minionSpawnPoint)
        .Field("waitZoneGrid", &RoomMinions::waitZoneGrid)
        .Field("ResourcesGrid", &RoomMinions::ResourcesGrid);
    // The five payment fields are inherited from PaymentZone but listed here, so a new shared
    // field that content should set needs a line here as well. The joystick and the player
    // controller are left out because Construct supplies them.
    r.Register<MinionInteractionZone>(kZoneType)
        .Field("playerStorageSO", &MinionInteractionZone::playerStorageSO)
        .Field("priceType", &MinionInteractionZone::priceType)
        .Field("icon", &MinionInteractionZone::icon)
        .Field(kPriceCurve, &MinionInteractionZone::priceCurve)
        .Field("roomMinions", &MinionInteractionZone::roomMinions)
        .Field("parentRoom", &MinionInteractionZone::parentRoom)
        .Field("barEventTrigger", &MinionInteractionZone::barEventTrigger)
        .Field("barEventZone", &MinionInteractionZone::barEventZone)
        .Field("roomEventZone", &MinionInteractionZone::roomEventZone);
    r.Register<HubNavigation>("HubNavigation")
        .Field("rooms", &HubNavigation::rooms)
        .Field("settleDelay", &HubNavigation::settleDelay);
}
