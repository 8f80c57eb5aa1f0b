#include "game/progress/PlayerDataJson.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"

using nlohmann::ordered_json;

namespace {

// Member names of the document.
namespace key {
constexpr const char* HeroData = "<HeroData>k__BackingField";
constexpr const char* BattleZone = "<BattleZone>k__BackingField";
constexpr const char* Inventory = "<Inventory>k__BackingField";
constexpr const char* Rooms = "<Rooms>k__BackingField";
constexpr const char* MutantsData = "<MutantsData>k__BackingField";
constexpr const char* MinionsData = "<MinionsData>k__BackingField";
constexpr const char* PlayerPropertiesValues = "<PlayerPropertiesValues>k__BackingField";
constexpr const char* PlayerTutorial = "<PlayerTutorial>k__BackingField";
constexpr const char* GameSetting = "<GameSetting>k__BackingField";
constexpr const char* Level = "<Level>k__BackingField";
constexpr const char* XP = "<XP>k__BackingField";
constexpr const char* TotalLevel = "<TotalLevel>k__BackingField";
constexpr const char* WorldType = "<WorldType>k__BackingField";
constexpr const char* InventoryItems = "inventoryItems";
constexpr const char* ResourceType = "<ResourceType>k__BackingField";
constexpr const char* Count = "<Count>k__BackingField";
constexpr const char* Total = "<Total>k__BackingField";
constexpr const char* RoomDatas = "roomDatas";
constexpr const char* Type = "<Type>k__BackingField";
constexpr const char* RoomState = "<RoomState>k__BackingField";
constexpr const char* CollectedResources = "collectedResources";
constexpr const char* RoomParts = "roomParts";
constexpr const char* PartIndex = "<PartIndex>k__BackingField";
constexpr const char* PartState = "<PartState>k__BackingField";
constexpr const char* MutantDatas = "mutantDatas";
constexpr const char* MutantType = "<MutantType>k__BackingField";
constexpr const char* Avialable = "<Avialable>k__BackingField";
constexpr const char* MinionDatas = "minionDatas";
constexpr const char* RoomType = "<RoomType>k__BackingField";
constexpr const char* MinionCount = "<MinionCount>k__BackingField";
constexpr const char* MinionLevel = "<MinionLevel>k__BackingField";
constexpr const char* PropertyValues = "propertyValues";
constexpr const char* PropertyType = "<PropertyType>k__BackingField";
constexpr const char* PlayerTutorialSteps = "playerTutorialSteps";
constexpr const char* StepIndex = "<StepIndex>k__BackingField";
constexpr const char* Completed = "<Completed>k__BackingField";
constexpr const char* IsMusicOn = "<IsMusicOn>k__BackingField";
constexpr const char* IsSoundOn = "<IsSoundOn>k__BackingField";
constexpr const char* IsVibrationOn = "<IsVibrationOn>k__BackingField";
}  // namespace key

template <typename E>
int32_t Int(E value) {
    return static_cast<int32_t>(value);
}

ordered_json Collected(const CollectedResources& list) {
    ordered_json array = ordered_json::array();
    for (const auto& c : list) {
        array.push_back({{key::ResourceType, Int(c->ResourceType)}, {key::Count, c->Count}});
    }
    return array;
}

ordered_json BuildDocument(const PlayerData& data) {
    ordered_json root = ordered_json::object();
    root[key::HeroData] = {{key::Level, data.HeroData.Level}, {key::XP, data.HeroData.XP}};
    root[key::BattleZone] = {{key::Level, data.BattleZone.Level},
                             {key::TotalLevel, data.BattleZone.TotalLevel},
                             {key::WorldType, Int(data.BattleZone.WorldType)}};

    ordered_json items = ordered_json::array();
    for (const auto& item : data.Inventory.inventoryItems) {
        items.push_back({{key::ResourceType, Int(item->ResourceType)},
                         {key::Count, item->Count},
                         {key::Total, item->Total}});
    }
    root[key::Inventory] = {{key::InventoryItems, std::move(items)}};

    ordered_json rooms = ordered_json::array();
    for (const auto& room : data.Rooms.roomDatas) {
        ordered_json parts = ordered_json::array();
        for (const auto& part : room->roomParts) {
            parts.push_back({{key::PartIndex, part->PartIndex},
                             {key::PartState, Int(part->PartState)},
                             {key::CollectedResources, Collected(part->collectedResources)}});
        }
        rooms.push_back({{key::Type, Int(room->Type)},
                         {key::RoomState, Int(room->RoomState)},
                         {key::Level, room->Level},
                         {key::CollectedResources, Collected(room->collectedResources)},
                         {key::RoomParts, std::move(parts)}});
    }
    root[key::Rooms] = {{key::RoomDatas, std::move(rooms)}};

    ordered_json mutants = ordered_json::array();
    for (const auto& mutant : data.MutantsData.mutantDatas) {
        mutants.push_back({{key::MutantType, Int(mutant->MutantType)},
                           {key::Avialable, mutant->Avialable},
                           {key::Level, mutant->Level},
                           {key::CollectedResources, Collected(mutant->collectedResources)}});
    }
    root[key::MutantsData] = {{key::MutantDatas, std::move(mutants)}};

    ordered_json minions = ordered_json::array();
    for (const auto& minion : data.MinionsData.minionDatas) {
        minions.push_back({{key::RoomType, Int(minion->RoomType)},
                           {key::MinionCount, minion->MinionCount},
                           {key::MinionLevel, minion->MinionLevel},
                           {key::CollectedResources, Collected(minion->collectedResources)}});
    }
    root[key::MinionsData] = {{key::MinionDatas, std::move(minions)}};

    ordered_json properties = ordered_json::array();
    for (const auto& value : data.PlayerPropertiesValues.propertyValues) {
        properties.push_back(
            {{key::PropertyType, Int(value->PropertyType)}, {key::Level, value->Level}});
    }
    root[key::PlayerPropertiesValues] = {{key::PropertyValues, std::move(properties)}};

    ordered_json steps = ordered_json::array();
    for (const auto& step : data.PlayerTutorial.playerTutorialSteps) {
        steps.push_back({{key::StepIndex, step->StepIndex}, {key::Completed, step->Completed}});
    }
    root[key::PlayerTutorial] = {{key::PlayerTutorialSteps, std::move(steps)}};

    root[key::GameSetting] = {{key::IsMusicOn, data.GameSetting.IsMusicOn},
                              {key::IsSoundOn, data.GameSetting.IsSoundOn},
                              {key::IsVibrationOn, data.GameSetting.IsVibrationOn}};
    return root;
}

// Reads the document leniently: every problem is noted with its path and the member keeps the
// default it already has.
class Reader {
public:
    explicit Reader(std::vector<std::string>& problems) : problems(problems) {}

    void Note(const std::string& path, const std::string& message) {
        problems.push_back(path + ": " + message);
    }

    // The member, or null (noted as missing) when absent.
    const ordered_json* Member(const ordered_json& object, const char* name,
                               const std::string& path) {
        auto it = object.find(name);
        if (it == object.end()) {
            Note(engine::JsonPathAppend(path, name), "missing");
            return nullptr;
        }
        return &*it;
    }

    const ordered_json* Object(const ordered_json& parent, const char* name,
                               const std::string& path) {
        const ordered_json* node = Member(parent, name, path);
        if (node && !node->is_object()) {
            Note(engine::JsonPathAppend(path, name),
                 "expected an object, found " + engine::DescribeJson(*node) + "; using defaults");
            return nullptr;
        }
        return node;
    }

    const ordered_json* Array(const ordered_json& parent, const char* name,
                              const std::string& path) {
        const ordered_json* node = Member(parent, name, path);
        if (node && !node->is_array()) {
            Note(engine::JsonPathAppend(path, name),
                 "expected an array, found " + engine::DescribeJson(*node) + "; using []");
            return nullptr;
        }
        return node;
    }

    void Int(const ordered_json& object, const char* name, const std::string& path, int32_t& out) {
        const ordered_json* node = Member(object, name, path);
        if (!node) {
            problems.back() += "; using " + std::to_string(out);
            return;
        }
        if (node->is_number_integer()) {
            bool fits = node->is_number_unsigned()
                            ? node->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                            : node->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                  node->get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (fits) {
                out = static_cast<int32_t>(node->get<int64_t>());
                return;
            }
            Note(engine::JsonPathAppend(path, name), "integer " + node->dump() +
                                                         " does not fit in 32 bits; using " +
                                                         std::to_string(out));
            return;
        }
        Note(engine::JsonPathAppend(path, name), "expected an integer, found " +
                                                     engine::DescribeJson(*node) + "; using " +
                                                     std::to_string(out));
    }

    // Enumerations are kept as stored, also values this build does not know (a newer build may
    // have written them), so that loading and saving again loses nothing.
    template <typename E>
    void Enum(const ordered_json& object, const char* name, const std::string& path, E& out) {
        int32_t value = static_cast<int32_t>(out);
        Int(object, name, path, value);
        out = static_cast<E>(value);
    }

    void Bool(const ordered_json& object, const char* name, const std::string& path, bool& out) {
        const ordered_json* node = Member(object, name, path);
        if (!node) {
            problems.back() += out ? "; using true" : "; using false";
            return;
        }
        if (node->is_boolean()) {
            out = node->get<bool>();
            return;
        }
        Note(engine::JsonPathAppend(path, name), "expected true or false, found " +
                                                     engine::DescribeJson(*node) +
                                                     (out ? "; using true" : "; using false"));
    }

    // Calls read(element, path) for every element of the list that is an object.
    template <typename F>
    void List(const ordered_json& parent, const char* name, const std::string& path, F read) {
        const ordered_json* array = Array(parent, name, path);
        if (!array)
            return;
        std::string listPath = engine::JsonPathAppend(path, name);
        for (std::size_t i = 0; i < array->size(); ++i) {
            const ordered_json& element = (*array)[i];
            std::string elementPath = engine::JsonPathAppend(listPath, i);
            if (!element.is_object()) {
                Note(elementPath, "expected an object, found " + engine::DescribeJson(element) +
                                      "; entry skipped");
                continue;
            }
            read(element, elementPath);
        }
    }

    void Collected(const ordered_json& parent, const std::string& path, CollectedResources& out) {
        List(parent, key::CollectedResources, path, [&](const ordered_json& e, const auto& p) {
            auto entry = std::make_unique<CollectedResource>();
            Enum(e, key::ResourceType, p, entry->ResourceType);
            Int(e, key::Count, p, entry->Count);
            out.push_back(std::move(entry));
        });
    }

private:
    std::vector<std::string>& problems;
};

void ReadRecord(Reader& r, const ordered_json& root, PlayerData& data) {
    const std::string top;
    if (const ordered_json* hero = r.Object(root, key::HeroData, top)) {
        std::string p = engine::JsonPathAppend(top, key::HeroData);
        r.Int(*hero, key::Level, p, data.HeroData.Level);
        r.Int(*hero, key::XP, p, data.HeroData.XP);
    }
    if (const ordered_json* battle = r.Object(root, key::BattleZone, top)) {
        std::string p = engine::JsonPathAppend(top, key::BattleZone);
        r.Int(*battle, key::Level, p, data.BattleZone.Level);
        r.Int(*battle, key::TotalLevel, p, data.BattleZone.TotalLevel);
        r.Enum(*battle, key::WorldType, p, data.BattleZone.WorldType);
    }
    if (const ordered_json* inventory = r.Object(root, key::Inventory, top)) {
        std::string p = engine::JsonPathAppend(top, key::Inventory);
        r.List(*inventory, key::InventoryItems, p, [&](const ordered_json& e, const auto& ep) {
            auto item = std::make_unique<InventoryItem>();
            r.Enum(e, key::ResourceType, ep, item->ResourceType);
            r.Int(e, key::Count, ep, item->Count);
            r.Int(e, key::Total, ep, item->Total);
            data.Inventory.inventoryItems.push_back(std::move(item));
        });
    }
    if (const ordered_json* rooms = r.Object(root, key::Rooms, top)) {
        std::string p = engine::JsonPathAppend(top, key::Rooms);
        r.List(*rooms, key::RoomDatas, p, [&](const ordered_json& e, const auto& ep) {
            auto room = std::make_unique<RoomData>();
            r.Enum(e, key::Type, ep, room->Type);
            r.Enum(e, key::RoomState, ep, room->RoomState);
            r.Int(e, key::Level, ep, room->Level);
            r.Collected(e, ep, room->collectedResources);
            r.List(e, key::RoomParts, ep, [&](const ordered_json& pe, const auto& pp) {
                auto part = std::make_unique<RoomPartData>();
                r.Int(pe, key::PartIndex, pp, part->PartIndex);
                r.Enum(pe, key::PartState, pp, part->PartState);
                r.Collected(pe, pp, part->collectedResources);
                room->roomParts.push_back(std::move(part));
            });
            data.Rooms.roomDatas.push_back(std::move(room));
        });
    }
    if (const ordered_json* mutants = r.Object(root, key::MutantsData, top)) {
        std::string p = engine::JsonPathAppend(top, key::MutantsData);
        r.List(*mutants, key::MutantDatas, p, [&](const ordered_json& e, const auto& ep) {
            auto mutant = std::make_unique<MutantData>();
            r.Enum(e, key::MutantType, ep, mutant->MutantType);
            r.Bool(e, key::Avialable, ep, mutant->Avialable);
            r.Int(e, key::Level, ep, mutant->Level);
            r.Collected(e, ep, mutant->collectedResources);
            data.MutantsData.mutantDatas.push_back(std::move(mutant));
        });
    }
    if (const ordered_json* minions = r.Object(root, key::MinionsData, top)) {
        std::string p = engine::JsonPathAppend(top, key::MinionsData);
        r.List(*minions, key::MinionDatas, p, [&](const ordered_json& e, const auto& ep) {
            auto minion = std::make_unique<MinionData>();
            r.Enum(e, key::RoomType, ep, minion->RoomType);
            r.Int(e, key::MinionCount, ep, minion->MinionCount);
            r.Int(e, key::MinionLevel, ep, minion->MinionLevel);
            r.Collected(e, ep, minion->collectedResources);
            data.MinionsData.minionDatas.push_back(std::move(minion));
        });
    }
    std::string propertiesPath = engine::JsonPathAppend(top, key::PlayerPropertiesValues);
    if (const ordered_json* properties = r.Object(root, key::PlayerPropertiesValues, top)) {
        if (properties->contains(key::PropertyValues)) {
            data.PlayerPropertiesValues.propertyValues.clear();
        }
        r.List(*properties, key::PropertyValues, propertiesPath,
               [&](const ordered_json& e, const auto& ep) {
                   auto value = std::make_unique<PropertyValue>();
                   r.Enum(e, key::PropertyType, ep, value->PropertyType);
                   r.Int(e, key::Level, ep, value->Level);
                   data.PlayerPropertiesValues.propertyValues.push_back(std::move(value));
               });
        // Every property type must have an entry; a damaged list gets the missing ones back.
        for (PropertyType added : data.PlayerPropertiesValues.AddMissingTypes()) {
            r.Note(engine::JsonPathAppend(propertiesPath, key::PropertyValues),
                   std::string("no entry for ") + ToString(added) + "; added at level 1");
        }
    }
    if (const ordered_json* tutorial = r.Object(root, key::PlayerTutorial, top)) {
        std::string p = engine::JsonPathAppend(top, key::PlayerTutorial);
        r.List(*tutorial, key::PlayerTutorialSteps, p, [&](const ordered_json& e, const auto& ep) {
            auto step = std::make_unique<PlayerTutorialStep>();
            r.Int(e, key::StepIndex, ep, step->StepIndex);
            r.Bool(e, key::Completed, ep, step->Completed);
            data.PlayerTutorial.playerTutorialSteps.push_back(std::move(step));
        });
    }
    if (const ordered_json* settings = r.Object(root, key::GameSetting, top)) {
        std::string p = engine::JsonPathAppend(top, key::GameSetting);
        r.Bool(*settings, key::IsMusicOn, p, data.GameSetting.IsMusicOn);
        r.Bool(*settings, key::IsSoundOn, p, data.GameSetting.IsSoundOn);
        r.Bool(*settings, key::IsVibrationOn, p, data.GameSetting.IsVibrationOn);
    }
}

}  // namespace

std::string PlayerDataJson::ToJson(const PlayerData& data) {
    return BuildDocument(data).dump();
}

PlayerDataParseResult PlayerDataJson::Parse(std::string_view text) {
    PlayerDataParseResult result;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.problems.push_back("the document is empty");
        return result;
    }
    ordered_json root;
    try {
        root = ordered_json::parse(text);
    } catch (const ordered_json::parse_error& e) {
        std::string what = e.what();
        auto tag = what.find("] ");
        if (!what.empty() && what.front() == '[' && tag != std::string::npos) {
            what.erase(0, tag + 2);
        }
        result.problems.push_back("not valid JSON: " + what);
        return result;
    }
    if (!root.is_object()) {
        result.problems.push_back(std::string("the document is ") + root.type_name() +
                                  ", not an object");
        return result;
    }
    static constexpr const char* rootMembers[] = {key::HeroData,
                                                  key::BattleZone,
                                                  key::Inventory,
                                                  key::Rooms,
                                                  key::MutantsData,
                                                  key::MinionsData,
                                                  key::PlayerPropertiesValues,
                                                  key::PlayerTutorial,
                                                  key::GameSetting};
    bool any = false;
    for (const char* member : rootMembers)
        any = any || root.contains(member);
    if (!any) {
        result.problems.push_back("the object has none of the save record's members");
        return result;
    }
    result.data = std::make_unique<PlayerData>();
    Reader reader(result.problems);
    ReadRecord(reader, root, *result.data);
    return result;
}
