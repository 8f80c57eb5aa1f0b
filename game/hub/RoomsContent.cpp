/*
 * Registers the room, part and mining components under their content names and refuses content
 * whose rooms cannot work. RegisterRoomsContent is the way in: it fills the registry and hands
 * CheckRooms over to run after loading. CheckRooms builds the templates and scene files one by one
 * in scratch scenes and asks RoomProblem for the first problem in each. A non-empty answer becomes
 * a JsonError that names the file and the place in it, so the first problem found ends the check.
 */
#include "game/hub/RoomsContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/JsonReader.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hub/BarEventTrigger.h"
#include "game/hub/BarEventZoneCircle.h"
#include "game/hub/Barracks.h"
#include "game/hub/DNAMining.h"
#include "game/hub/DNAMiningZone.h"
#include "game/hub/Laboratory.h"
#include "game/hub/Library.h"
#include "game/hub/LoadingRendererZone.h"
#include "game/hub/MiningPoint.h"
#include "game/hub/RestoreProgress.h"
#include "game/hub/RoomPart.h"
#include "game/hub/Science.h"
#include "game/hub/Training.h"
#include "game/hub/UpgradeTerminal.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"

namespace {

template <typename T>
void RoomFields(TypeBuilder<T> b) {
    // The fields are members of Room itself, so this one list serves Room and the classes derived
    // from it. A new Room field that content should set needs adding only here.
    b.Field("playerStorageSO", &Room::playerStorageSO)
        .Field("Type", &Room::Type)
        .Field("bodyContainer", &Room::bodyContainer)
        .Field("grayZoneContainer", &Room::grayZoneContainer)
        .Field("doorTransform", &Room::doorTransform)
        .Field("defaultUnlockedParts", &Room::defaultUnlockedParts)
        .Field("roomParts", &Room::roomParts);
}

// Walks up from the object to its root, putting each parent's name in front: a Shelf in a Body in
// a Lab gives "Lab/Body/Shelf". CheckRooms relies on the root's name being part of the result.
std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.name;
    for (engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// What makes a room unplayable: two of its parts sharing an index (they would share one
// record), and a mining room without mining points or without its zone. Empty when sound.
std::string RoomProblem(const engine::Scene& scene) {
    for (Room* room : scene.FindObjectsOfType<Room>(true)) {
        std::vector<RoomPart*> parts = room->roomParts;
        // A part may be named in either list or in both, and OnBuild opens default parts that are
        // missing from roomParts, so the two lists are checked together.
        parts.insert(parts.end(), room->defaultUnlockedParts.begin(),
                     room->defaultUnlockedParts.end());
        std::erase(parts, nullptr);
        // Sorting the pointers brings repeats side by side for std::unique. Without this, a part
        // named in both lists would be reported as sharing an index with itself.
        std::sort(parts.begin(), parts.end());
        parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
        for (size_t i = 0; i < parts.size(); ++i) {
            // Starting at i + 1 compares each pair once and never a part with itself. Indices 0,
            // 1, 1 are refused when i is 1 and j is 2.
            for (size_t j = i + 1; j < parts.size(); ++j) {
                if (parts[i]->Index == parts[j]->Index) {
                    return "room " + ObjectPath(room->gameObject()) + " has two parts with index " +
                           std::to_string(parts[i]->Index) + " (" +
                           ObjectPath(parts[i]->gameObject()) + ", " +
                           ObjectPath(parts[j]->gameObject()) + ")";
                }
            }
        }
        // Laboratory and Science each have a mining field of their own, which Room lacks, so the
        // kind of room is found by casting. Other rooms need no mining and skip the test.
        DNAMining* mining = nullptr;
        if (auto* lab = dynamic_cast<Laboratory*>(room))
            mining = lab->mining;
        else if (auto* science = dynamic_cast<Science*>(room))
            mining = science->mining;
        else
            continue;
        if (!mining)
            return "mining room " + ObjectPath(room->gameObject()) + " has no mining";
    }
    // The minings are looked up in the scene and not through the rooms, so one that no room refers
    // to is checked as well.
    for (DNAMining* mining : scene.FindObjectsOfType<DNAMining>(true)) {
        const auto& points = mining->miningPoints;
        // An empty list and a list of nothing but nulls both count as having no points; a single
        // real entry is enough.
        bool none = std::none_of(points.begin(), points.end(), [](MiningPoint* p) { return p; });
        if (none)
            return "mining " + ObjectPath(mining->gameObject()) + " has no mining points";
        if (!mining->miningZone)
            return "mining " + ObjectPath(mining->gameObject()) + " has no mining zone";
    }
    return {};
}

// The file below the content folder that defines a template (for the refusal message).
std::string TemplateFile(const std::filesystem::path& contentDir, const std::string& name) {
    std::error_code ec;
    // With an error code passed in, a templates folder that cannot be opened gives an empty range
    // instead of an exception, and the folder itself is returned below.
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "templates", ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        // The last argument turns parse exceptions off. A file that does not parse gives a value
        // that is not an object, so the search moves on to the next file.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object() && doc.contains("templates") && doc["templates"].is_object() &&
            doc["templates"].contains(name))
            return (contentDir / "templates" / entry.path().filename()).generic_string();
    }
    // No file was found to define the name, so the message can only point at the folder.
    return (contentDir / "templates").generic_string();
}

// Builds content into a scratch scene without running any hook (the batch is never closed)
// and refuses it when a room is unplayable.
void CheckRooms(const ContentLoader& loader) {
    for (const std::string& name : loader.TemplateNames()) {
        // The text is kept outside the block because the scratch scene is gone by the time the
        // error is thrown. RoomProblem returns a string with the object names copied in, so it
        // needs nothing from the scene.
        std::string problem;
        {
            // A new scene for each template keeps RoomProblem from seeing objects left by the one
            // before.
            engine::Scene scratch("rooms-check");
            scratch.BeginBatch();
            loader.BuildTemplate(scratch, name, nullptr);
            problem = RoomProblem(scratch);
        }
        if (!problem.empty())
            throw engine::JsonError(TemplateFile(loader.ContentDir(), name), "/templates/" + name,
                                    problem);
    }
    for (const std::string& file : loader.SceneFiles()) {
        std::string problem;
        std::string where;
        {
            engine::Scene scratch("rooms-check");
            scratch.BeginBatch();
            std::vector<engine::GameObject*> roots = loader.BuildScene(scratch, file);
            problem = RoomProblem(scratch);
            if (!problem.empty()) {
                // Name the root object that holds the room.
                for (size_t i = 0; i < roots.size(); ++i) {
                    // The message contains object paths, and these begin with the name of a root.
                    // The first root whose name occurs in the message is taken, so a match on the
                    // third one gives "/objects/2".
                    if (problem.find(roots[i]->name) != std::string::npos) {
                        where = "/objects/" + std::to_string(i);
                        break;
                    }
                }
            }
        }
        // If no root matched, the error points at the whole list of objects.
        if (!problem.empty())
            throw engine::JsonError((loader.ContentDir() / file).generic_string(),
                                    where.empty() ? "/objects" : where, problem);
    }
}

}  // namespace

void RegisterRoomsContent(ComponentRegistry& r) {
    RoomFields(r.Register<Room>("Room"));
    RoomFields(r.Register<Library>("Library"));
    RoomFields(r.Register<Training>("Training"));
    RoomFields(r.Register<Barracks>("Barracks"));
    // The builder is kept in a variable so that mining can be added after the shared room fields.
    auto lab = r.Register<Laboratory>("Laboratory");
    RoomFields(lab);
    // Content has to set this field, because RoomProblem refuses a Laboratory without a mining;
    // the same goes for Science below.
    lab.Field("mining", &Laboratory::mining);
    auto science = r.Register<Science>("Science");
    RoomFields(science);
    science.Field("mining", &Science::mining);

    // Index selects the part's record within its room, so it must differ from that of the room's
    // other parts.
    r.Register<RoomPart>("RoomPart")
        .Field("playerStorageSO", &RoomPart::playerStorageSO)
        .Field("Index", &RoomPart::Index)
        .Field("bodyParts", &RoomPart::bodyParts);

    r.Register<LoadingRendererZone>("LoadingRendererZone")
        .Field("rotateSpeed", &LoadingRendererZone::rotateSpeed)
        .Field("bodyContainer", &LoadingRendererZone::bodyContainer)
        .Field("rendererCamera", &LoadingRendererZone::rendererCamera);

    // Of these fields, the check insists on miningZone and on at least one entry in miningPoints.
    r.Register<DNAMining>("DNAMining")
        .Field("defaultCapacity", &DNAMining::defaultCapacity)
        .Field("miningZone", &DNAMining::miningZone)
        .Field("miningPoints", &DNAMining::miningPoints);
    r.Register<MiningPoint>("MiningPoint")
        .Field("parentPart", &MiningPoint::parentPart)
        .Field("restoreProgress", &MiningPoint::restoreProgress)
        .Field("restoreDuration", &MiningPoint::restoreDuration);
    r.Register<RestoreProgress>("RestoreProgress")
        .Field("canvasGroup", &RestoreProgress::canvasGroup)
        .Field("fillImage", &RestoreProgress::fillImage);
    r.Register<DNAMiningZone>("DNAMiningZone")
        .Field("playerStorageSO", &DNAMiningZone::playerStorageSO)
        .Field("miningResource", &DNAMiningZone::miningResource)
        .Field("barEventZoneCircle", &DNAMiningZone::barEventZoneCircle)
        .Field("barEventTrigger", &DNAMiningZone::barEventTrigger)
        .Field("canvasGroup", &DNAMiningZone::canvasGroup)
        .Field("capacityText", &DNAMiningZone::capacityText);
    r.Register<UpgradeTerminal>("UpgradeTerminal")
        .Field("panelType", &UpgradeTerminal::panelType)
        .Field("eventZone", &UpgradeTerminal::eventZone);

    // The check needs a loader to build content from, so it is handed over as a callback and does
    // not run during registration.
    r.AfterLoad([](const ContentLoader& loader) { CheckRooms(loader); });
}
