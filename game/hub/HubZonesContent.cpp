/*
 * Ties the hub's zone components to their field names in the content files and checks the loaded
 * content before play. Registration runs first and hands the loader a callback for after loading.
 * That callback first reads the raw JSON of scenes and templates for negative prices, then builds
 * the scenes one by one in a scratch scene to look for zones without a valid room or part. Both
 * checks stop at the first problem by throwing a JsonError that names the file and the JSON path
 * of the faulty value or object.
 */
#include "game/hub/HubZonesContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/storage/JsonReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/GameStorage.h"
#include "game/hub/BarEventTrigger.h"
#include "game/hub/BarEventZoneCircle.h"
#include "game/hub/BarEventZoneInteraction.h"
#include "game/hub/BarEventZoneRectangle.h"
#include "game/hub/Hub.h"
#include "game/hub/PartInteractionZone.h"
#include "game/hub/Room.h"
#include "game/hub/RoomEventZone.h"
#include "game/hub/RoomInteractionZone.h"
#include "game/hub/RoomPart.h"
#include "game/hub/UpgradeRoomZone.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcesStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fields belong to the shared base but are registered through the builder of the concrete
// type, so the three bar zones accept the same names. The builder is taken by value; callers go on
// chaining on their own copy.
template <typename T>
void ZoneFields(TypeBuilder<T> b) {
    b.Field("interactableTimer", &BarEventZone::interactableTimer)
        .Field("interactScale", &BarEventZone::interactScale)
        .Field("pulsation", &BarEventZone::pulsation)
        .Field("pulsationDuration", &BarEventZone::pulsationDuration)
        .Field("BlockUsing", &BarEventZone::BlockUsing)
        .Field("eventTrigger", &BarEventZone::eventTrigger);
}

// The same scheme for the references that the three payment zones share through PaymentZone.
template <typename T>
void PaymentFields(TypeBuilder<T> b) {
    b.Field("barEventTrigger", &PaymentZone::barEventTrigger)
        .Field("barEventZone", &PaymentZone::barEventZone)
        .Field("roomEventZone", &PaymentZone::roomEventZone);
}

// Component types whose "price" must not be negative.
bool IsPricedZone(const std::string& type) {
    // These strings must match the names given to Register below. A new priced zone has to be
    // added here too, or its negative price passes unnoticed.
    return type == "RoomInteractionZone" || type == "PartInteractionZone" ||
           type == "UpgradeRoomZone";
}

// Walks one described object (and its children) for a negative zone price.
void CheckPrices(const json& object, const std::string& file, const std::string& path) {
    // Malformed parts of the description are skipped here and in the loops below; this walk
    // reports nothing but negative prices.
    if (!object.is_object())
        return;
    if (auto it = object.find("components"); it != object.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& component = (*it)[i];
            if (!component.is_object() || !component.contains("type") ||
                !component["type"].is_string())
                continue;
            std::string type = component["type"].get<std::string>();
            auto price = component.find("price");
            // The number test comes before get<double>, which would throw nlohmann's own exception
            // on a string. A price of zero is accepted, and so is a component without a price.
            if (IsPricedZone(type) && price != component.end() && price->is_number() &&
                price->get<double>() < 0.0) {
                // The path points at the value itself: a bad price in the second component of the
                // first child of the third root object is reported as
                // /objects/2/children/0/components/1/price.
                throw engine::JsonError(
                    file, path + "/components/" + std::to_string(i) + "/price",
                    "a " + type + " price cannot be negative, got " + price->dump());
            }
        }
    }
    if (auto it = object.find("children"); it != object.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i)
            CheckPrices((*it)[i], file, path + "/children/" + std::to_string(i));
    }
}

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    // With exceptions turned off, a file that is missing or cannot be parsed gives a discarded
    // value instead of a throw. It is not an object and contains no keys, so the callers' shape
    // tests pass over it.
    return json::parse(in, nullptr, false);
}

void CheckAllPrices(const ContentLoader& loader) {
    std::error_code ec;
    for (const std::string& scene : loader.SceneFiles()) {
        json doc = ReadJson(loader.ContentDir() / scene);
        std::string file = (loader.ContentDir() / scene).generic_string();
        if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
            for (size_t i = 0; i < doc["objects"].size(); ++i)
                CheckPrices(doc["objects"][i], file, "/objects/" + std::to_string(i));
        }
    }
    // The error code keeps a missing templates folder from throwing: the iterator then equals the
    // end and the loop does not run.
    for (const auto& entry : fs::directory_iterator(loader.ContentDir() / "templates", ec)) {
        if (entry.path().extension() != ".json")
            continue;
        json doc = ReadJson(entry.path());
        if (!doc.is_object() || !doc.contains("templates") || !doc["templates"].is_object())
            continue;
        std::string file = entry.path().generic_string();
        // Templates are checked in their own file, so a negative price is found even when no scene
        // places the template.
        for (const auto& [name, object] : doc["templates"].items())
            CheckPrices(object, file, "/templates/" + name);
    }
}

std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.name;
    // Parents are put in front while climbing, so a zone two levels below its root reads
    // root/parent/zone.
    for (engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

bool HasPart(const Room& room, const RoomPart* part) {
    auto has = [part](const std::vector<RoomPart*>& list) {
        return std::find(list.begin(), list.end(), part) != list.end();
    };
    // Parts that are unlocked from the start count as parts of the room too, although they are
    // kept in a separate list.
    return has(room.roomParts) || has(room.defaultUnlockedParts);
}

// What a placed zone lacks to be playable, with the object that holds it; empty when sound.
struct ZoneProblem {
    // Points into the scene that was searched and is valid only as long as that scene lives; the
    // message is an independent copy.
    const engine::GameObject* object = nullptr;
    std::string message;
};

// Returns the first problem found, looking at room zones, then upgrade zones, then part zones.
// Content with several faults therefore reveals them one load at a time.
ZoneProblem FindZoneProblem(const engine::Scene& scene) {
    for (RoomInteractionZone* zone : scene.FindObjectsOfType<RoomInteractionZone>(true)) {
        if (!zone->parentRoom)
            return {&zone->gameObject(), "the room zone " + ObjectPath(zone->gameObject()) +
                                             " has no room (parentRoom)"};
    }
    for (UpgradeRoomZone* zone : scene.FindObjectsOfType<UpgradeRoomZone>(true)) {
        if (!zone->parentRoom)
            return {&zone->gameObject(), "the upgrade zone " + ObjectPath(zone->gameObject()) +
                                             " has no room (parentRoom)"};
    }
    for (PartInteractionZone* zone : scene.FindObjectsOfType<PartInteractionZone>(true)) {
        std::string where = ObjectPath(zone->gameObject());
        if (!zone->parentRoom)
            return {&zone->gameObject(), "the part zone " + where + " has no room (parentRoom)"};
        if (!zone->parentPart)
            return {&zone->gameObject(), "the part zone " + where + " has no part (parentPart)"};
        // Both references are dereferenced from here on, which is why the two null tests above
        // must come first.
        if (!HasPart(*zone->parentRoom, zone->parentPart)) {
            return {&zone->gameObject(), "the part zone " + where + " sells " +
                                             ObjectPath(zone->parentPart->gameObject()) +
                                             ", which is not a part of the room " +
                                             ObjectPath(zone->parentRoom->gameObject())};
        }
    }
    // An empty result has a null object and an empty message; the caller tests both.
    return {};
}

// The JSON path of the described object that holds `target` (or of its nearest described
// ancestor, when it comes from a template).
std::string JsonPathOf(const json& doc, const std::vector<engine::GameObject*>& roots,
                       const engine::GameObject* target) {
    std::vector<const engine::GameObject*> chain;
    for (const engine::GameObject* o = target; o;) {
        chain.push_back(o);
        engine::Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    // The chain was gathered from the target upwards. Reversed, it starts at the root, so it can
    // be followed down through the JSON in step with the nesting.
    std::reverse(chain.begin(), chain.end());
    std::string path = "/objects";
    // The position among the built roots is used as the index into the objects array, so the roots
    // have to be in the same order as in the file. A target under an unknown root gets the bare
    // /objects path.
    auto rootIt = std::find(roots.begin(), roots.end(), chain.front());
    if (rootIt == roots.end() || !doc.contains("objects"))
        return path;
    size_t index = static_cast<size_t>(rootIt - roots.begin());
    path += "/" + std::to_string(index);
    const json* node = &doc["objects"][index];
    for (size_t depth = 1; depth < chain.size(); ++depth) {
        auto children = node->find("children");
        if (children == node->end() || !children->is_array())
            break;
        const json* next = nullptr;
        for (size_t i = 0; i < children->size(); ++i) {
            const json& child = (*children)[i];
            // Children are matched by name, and the first sibling with the right name is taken.
            if (child.is_object() && child.value("name", "") == chain[depth]->name) {
                next = &child;
                path += "/children/" + std::to_string(i);
                break;
            }
        }
        // A level that the file does not describe ends the walk and keeps the path reached so far.
        // For root 1, its child 2 and a zone that comes from a template below that child, the
        // result is /objects/1/children/2.
        if (!next)
            break;
        node = next;
    }
    return path;
}

// Zones are placed in scenes; templates leave their room and part to the placement.
void CheckPlacedZones(const ContentLoader& loader) {
    for (const std::string& file : loader.SceneFiles()) {
        ZoneProblem problem;
        std::string where;
        {
            // The scratch scene lives in this inner block, so its objects are gone before an error
            // is thrown. The JSON path must be worked out inside the block, while problem.object
            // still points to a live object; afterwards the two strings are enough.
            engine::Scene scratch("zones-check");
            scratch.BeginBatch();
            std::vector<engine::GameObject*> roots = loader.BuildScene(scratch, file);
            problem = FindZoneProblem(scratch);
            // The file is read a second time because the built objects carry no link back to their
            // JSON. This happens just for a scene with a problem.
            if (problem.object)
                where = JsonPathOf(ReadJson(loader.ContentDir() / file), roots, problem.object);
        }
        if (!problem.message.empty())
            throw engine::JsonError((loader.ContentDir() / file).generic_string(), where,
                                    problem.message);
    }
}

}  // namespace

void RegisterHubZonesContent(ComponentRegistry& r) {
    r.Register<Hub>("Hub")
        .Field("playerStorageSO", &Hub::playerStorageSO)
        .Field("HeroSpawnPoint", &Hub::HeroSpawnPoint);

    r.Register<BarEventTrigger>("BarEventTrigger")
        .Field("sphereTrigger", &BarEventTrigger::sphereTrigger);
    // The builder is kept in a variable so that the shared fields and the circle's own fields go
    // to the same type.
    auto circle = r.Register<BarEventZoneCircle>("BarEventZoneCircle");
    ZoneFields(circle);
    circle.Field("canvasContainer", &BarEventZoneCircle::canvasContainer)
        .Field("fillImage", &BarEventZoneCircle::fillImage);
    auto rectangle = r.Register<BarEventZoneRectangle>("BarEventZoneRectangle");
    ZoneFields(rectangle);
    rectangle.Field("canvasContainer", &BarEventZoneRectangle::canvasContainer)
        .Field("fillTransform", &BarEventZoneRectangle::fillTransform)
        .Field("emptyYPosition", &BarEventZoneRectangle::emptyYPosition);
    ZoneFields(r.Register<BarEventZoneInteraction>("BarEventZoneInteraction"));

    r.Register<RoomEventZone>("RoomEventZone")
        .Field("priceContainer", &RoomEventZone::priceContainer)
        .Field("imageIcon", &RoomEventZone::imageIcon)
        .Field("titleText", &RoomEventZone::titleText)
        .Field("priceText", &RoomEventZone::priceText)
        .Field("levelLockContainer", &RoomEventZone::levelLockContainer)
        .Field("levelLockText", &RoomEventZone::levelLockText);

    auto room = r.Register<RoomInteractionZone>("RoomInteractionZone");
    // The content name TargetLevel differs in case from the member targetLevel; content files have
    // to use the capitalised form.
    room.Field("resourcesStorageSO", &RoomInteractionZone::resourcesStorageSO)
        .Field("playerStorageSO", &RoomInteractionZone::playerStorageSO)
        .Field("gameStorageSO", &RoomInteractionZone::gameStorageSO)
        .Field("priceType", &RoomInteractionZone::priceType)
        .Field("price", &RoomInteractionZone::price)
        .Field("TargetLevel", &RoomInteractionZone::targetLevel)
        .Field("parentRoom", &RoomInteractionZone::parentRoom);
    PaymentFields(room);

    // Has the same fields as the room zone plus parentPart. The placement check requires that part
    // to belong to parentRoom.
    auto part = r.Register<PartInteractionZone>("PartInteractionZone");
    part.Field("resourcesStorageSO", &PartInteractionZone::resourcesStorageSO)
        .Field("playerStorageSO", &PartInteractionZone::playerStorageSO)
        .Field("gameStorageSO", &PartInteractionZone::gameStorageSO)
        .Field("priceType", &PartInteractionZone::priceType)
        .Field("price", &PartInteractionZone::price)
        .Field("TargetLevel", &PartInteractionZone::targetLevel)
        .Field("parentPart", &PartInteractionZone::parentPart)
        .Field("parentRoom", &PartInteractionZone::parentRoom);
    PaymentFields(part);

    auto upgrade = r.Register<UpgradeRoomZone>("UpgradeRoomZone");
    // Upgrade zones take a maxLevel where the other two take a TargetLevel, and no resource or
    // game storage reference is registered for them.
    upgrade.Field("playerStorageSO", &UpgradeRoomZone::playerStorageSO)
        .Field("priceType", &UpgradeRoomZone::priceType)
        .Field("price", &UpgradeRoomZone::price)
        .Field("maxLevel", &UpgradeRoomZone::maxLevel)
        .Field("parentRoom", &UpgradeRoomZone::parentRoom);
    PaymentFields(upgrade);

    // Prices go first because they need no scene to be built. A negative price anywhere is thus
    // reported before a zone that lacks its room.
    r.AfterLoad([](const ContentLoader& loader) {
        CheckAllPrices(loader);
        CheckPlacedZones(loader);
    });
}
