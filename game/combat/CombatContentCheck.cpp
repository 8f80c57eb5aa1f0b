/*
 * Checks the combat content in the raw JSON of scenes and templates and throws a JsonError with
 * file and path at the first gap. Check makes two passes over the root objects. The first
 * validates storages and health components through CheckObject while CollectCatalogue gathers the
 * mutant kinds that have a template entry. The second uses that finished set to verify each mutant
 * component through CheckMutantKinds. The optional-looking fallbacks in the helpers turn absent
 * keys into empty lists, so that a gap ends in a readable error.
 */
#include "game/combat/CombatContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "game/combat/MaterialsStorage.h"
#include "game/frame/EnumNames.h"
#include "game/scene/ContentLoader.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The kinds that must have both a template and materials. The order decides which gap is reported
// first: with none present, the error names Angel.
constexpr MutantType kKinds[] = {MutantType::Angel, MutantType::Storm, MutantType::Wolverine};

// Parses with exceptions off: an unreadable or malformed file gives a discarded value, which is
// not an object, so ForEachRoot passes over it.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// Reads an enum given by name or by integer value; false when it is neither.
template <typename E>
bool ReadEnum(const json& value, E& out) {
    if (value.is_string())
        return TryParse(value.get<std::string>(), out);
    if (value.is_number_integer()) {
        // The number is not matched against the enumerators; true means only that an integer was
        // given. Callers compare the result with known kinds or looks.
        out = static_cast<E>(value.get<int32_t>());
        return true;
    }
    return false;
}

// The looks (by MaterialType) named with a non-empty material.
std::set<MaterialType> Looks(const json& list) {
    // An entry whose type cannot be read or whose material is empty does not count, so Red with ""
    // is the same as no Red at all. Duplicates collapse in the set.
    std::set<MaterialType> looks;
    if (!list.is_array())
        return looks;
    for (const json& entry : list) {
        MaterialType type{};
        if (entry.is_object() && entry.contains("MaterialType") &&
            ReadEnum(entry["MaterialType"], type) && entry.value("Material", "") != "")
            looks.insert(type);
    }
    return looks;
}

void RequireLooks(const json& list, const std::string& file, const std::string& path,
                  const std::string& owner) {
    // A BodyRenderer only logs a warning for a missing look and keeps the body as it is, so the
    // gap is turned into an error here. Red is tested first: a list lacking both looks is reported
    // for Red alone.
    const std::set<MaterialType> looks = Looks(list);
    for (MaterialType type : {MaterialType::Red, MaterialType::Dead}) {
        if (!looks.contains(type))
            throw engine::JsonError(file, path, owner + " has no " + ToString(type) + " material");
    }
}

void CheckMutantStorage(const json& component, const std::string& file, const std::string& path) {
    // Gathers first and compares afterwards, so order, duplicates and additional kinds in the list
    // do not matter.
    std::set<MutantType> kinds;
    // The conditional yields a temporary copy, which the const reference keeps alive to the end of
    // the function. An absent key becomes an empty list and fails below.
    const json& mutants = component.contains("mutants") ? component["mutants"] : json::array();
    for (const json& entry : mutants) {
        MutantType type{};
        if (entry.is_object() && entry.contains("Type") && ReadEnum(entry["Type"], type))
            kinds.insert(type);
    }
    for (MutantType kind : kKinds) {
        if (!kinds.contains(kind))
            throw engine::JsonError(
                file, path + "/mutants",
                std::string("no template for the mutant kind ") + ToString(kind));
    }
}

void CheckMaterialsStorage(const json& component, const std::string& file,
                           const std::string& path) {
    const std::string mutantsPath = path + "/MutantsMaterials/presets";
    // An absent or non-object MutantsMaterials counts as no presets, so the loop below fails on
    // its first kind.
    const json presets =
        component.contains("MutantsMaterials") && component["MutantsMaterials"].is_object()
            ? component["MutantsMaterials"].value("presets", json::array())
            : json::array();
    for (MutantType kind : kKinds) {
        const json* found = nullptr;
        size_t index = 0;
        // Stops at the first preset of the kind; a later duplicate is not looked at.
        for (size_t i = 0; i < presets.size() && !found; ++i) {
            MutantType type{};
            if (presets[i].is_object() && presets[i].contains("MutantType") &&
                ReadEnum(presets[i]["MutantType"], type) && type == kind) {
                found = &presets[i];
                // Kept for the error path: a match at position 2 is reported under
                // "/MutantsMaterials/presets/2".
                index = i;
            }
        }
        const std::string name = ToString(kind);
        if (!found)
            throw engine::JsonError(file, mutantsPath, "no materials for the mutant kind " + name);
        const std::string at = mutantsPath + "/" + std::to_string(index);
        const json levels = found->value("levelMaterials", json::array());
        // Only the number of entries is compared with MaxMutantLevel; the entries themselves are
        // not read. One entry short of the maximum is refused, and extra ones are accepted.
        if (!levels.is_array() ||
            levels.size() < static_cast<size_t>(MaterialsStorage::MaxMutantLevel))
            throw engine::JsonError(file, at + "/levelMaterials",
                                    name + " needs level materials up to level " +
                                        std::to_string(MaterialsStorage::MaxMutantLevel));
        RequireLooks(found->value("mutantMaterials", json::array()), file, at + "/mutantMaterials",
                     name);
    }
    // Soldier materials are optional, unlike the mutants'. Only presets that are listed get
    // checked, and no soldier type is required to appear.
    if (!component.contains("SoldiersMaterials") || !component["SoldiersMaterials"].is_object())
        return;
    const json soldiers =
        component["SoldiersMaterials"].value("soldierMaterialPresets", json::array());
    for (size_t i = 0; i < soldiers.size(); ++i) {
        const std::string at =
            path + "/SoldiersMaterials/soldierMaterialPresets/" + std::to_string(i);
        // The object test comes first because value() throws on anything that is not an object.
        if (!soldiers[i].is_object() || soldiers[i].value("BodyMaterial", "") == "")
            throw engine::JsonError(file, at + "/BodyMaterial", "a soldier needs a body material");
        RequireLooks(soldiers[i].value("materials", json::array()), file, at + "/materials",
                     "the soldier");
    }
}

// A template use changes the template's health, which is checked where it is written.
void CheckHealth(const json& component, const std::string& file, const std::string& path) {
    // An absent key gives null, which is not a string, so it meets the same error as an empty
    // name.
    const json storage = component.value("gameStorageSO", json());
    if (!storage.is_string() || storage.get<std::string>().empty())
        throw engine::JsonError(file, path + "/gameStorageSO",
                                "a HeroStats needs the game storage for its damage numbers");
}

bool IsMutantComponent(const std::string& type) {
    // Compares component type names, not the Type field: the kind a component stands for is read
    // separately in CheckMutantKinds.
    return type == "Angel" || type == "Storm" || type == "Wolverine";
}

// Calls visit(object, path) for the object and every child below it.
template <typename Visit>
void ForEachObject(const json& object, const std::string& path, const Visit& visit) {
    if (!object.is_object())
        return;
    // The parent is visited before its children, and the path grows on the way down, as in
    // "/objects/0/children/2".
    visit(object, path);
    if (object.contains("children") && object["children"].is_array()) {
        for (size_t i = 0; i < object["children"].size(); ++i)
            ForEachObject(object["children"][i], path + "/children/" + std::to_string(i), visit);
    }
}

// Calls visit(file, path, object) for every root object of the content's scenes and templates.
template <typename Visit>
void ForEachRoot(const ContentLoader& loader, const Visit& visit) {
    // Files are read afresh on each call, so nothing is kept between the two passes of Check.
    for (const std::string& scene : loader.SceneFiles()) {
        const fs::path file = loader.ContentDir() / scene;
        json doc = ReadJson(file);
        if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
            for (size_t i = 0; i < doc["objects"].size(); ++i)
                visit(file.generic_string(), "/objects/" + std::to_string(i), doc["objects"][i]);
        }
    }
    // With the error code, a templates folder that cannot be opened gives an empty range instead
    // of an exception, and only scenes are visited. Subfolders are not entered.
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(loader.ContentDir() / "templates", ec)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the same content report the same first error
    // on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        json doc = ReadJson(file);
        if (!doc.is_object() || !doc.contains("templates") || !doc["templates"].is_object())
            continue;
        // Templates are keyed by name, so the path carries the name where scene objects carry an
        // index.
        for (const auto& [name, object] : doc["templates"].items())
            visit(file.generic_string(), "/templates/" + name, object);
    }
}

}  // namespace

void CombatContentCheck::CollectCatalogue(const json& object, std::set<MutantType>& kinds) {
    // Adds to the caller's set, so kinds from several storages and files merge. Entries that
    // cannot be read are skipped without an error, and the path is left empty because nothing is
    // reported from here.
    ForEachObject(object, "", [&kinds](const json& o, const std::string&) {
        if (!o.contains("components") || !o["components"].is_array())
            return;
        for (const json& c : o["components"]) {
            if (!c.is_object() || c.value("type", "") != "MutantStorage" ||
                !c.contains("mutants") || !c["mutants"].is_array())
                continue;
            for (const json& entry : c["mutants"]) {
                MutantType type{};
                if (entry.is_object() && entry.contains("Type") && ReadEnum(entry["Type"], type))
                    kinds.insert(type);
            }
        }
    });
}

void CombatContentCheck::CheckMutantKinds(const json& object, const std::string& file,
                                          const std::string& path,
                                          const std::set<MutantType>& catalogue) {
    ForEachObject(object, path, [&](const json& o, const std::string& at) {
        if (!o.contains("components") || !o["components"].is_array())
            return;
        // Looked up on the object itself, so a child of a templated object is judged by its own
        // "template" key.
        const bool templated = o.contains("template");
        const json& components = o["components"];
        for (size_t i = 0; i < components.size(); ++i) {
            const json& c = components[i];
            if (!c.is_object() || !IsMutantComponent(c.value("type", "")))
                continue;
            const std::string componentPath = at + "/components/" + std::to_string(i);
            // A component that writes no Type on an object without a template is checked as None,
            // and passes only if the catalogue lists None.
            MutantType kind = MutantType::None;
            if (c.contains("Type")) {
                // An unreadable kind is the loader's to refuse.
                if (!ReadEnum(c["Type"], kind))
                    continue;
            } else if (templated) {
                // The kind is left to the template, and template definitions under the templates
                // folder are visited as roots of their own.
                continue;
            }
            if (!catalogue.contains(kind)) {
                // Points at the field when it is written, as in "/objects/3/components/1/Type",
                // and otherwise at the component.
                throw engine::JsonError(file, componentPath + (c.contains("Type") ? "/Type" : ""),
                                        std::string("the mutant kind ") + ToString(kind) +
                                            " has no template in the mutant catalogue");
            }
        }
    });
}

void CombatContentCheck::CheckObject(const json& object, const std::string& file,
                                     const std::string& path) {
    if (!object.is_object())
        return;
    if (object.contains("components") && object["components"].is_array()) {
        const json& components = object["components"];
        for (size_t i = 0; i < components.size(); ++i) {
            const json& c = components[i];
            if (!c.is_object())
                continue;
            const std::string at = path + "/components/" + std::to_string(i);
            const std::string type = c.value("type", "");
            // The two storages are checked wherever they are written, even on an object that uses
            // a template. Only HeroStats is let off there, since it may list just the values it
            // changes.
            if (type == "MutantStorage")
                CheckMutantStorage(c, file, at);
            else if (type == "MaterialsStorage")
                CheckMaterialsStorage(c, file, at);
            else if (type == "HeroStats" && !object.contains("template"))
                CheckHealth(c, file, at);
        }
    }
    // Recurses by itself, carrying the path down, so each child's components get the same checks.
    if (object.contains("children") && object["children"].is_array()) {
        for (size_t i = 0; i < object["children"].size(); ++i)
            CheckObject(object["children"][i], file, path + "/children/" + std::to_string(i));
    }
}

void CombatContentCheck::Check(const ContentLoader& loader) {
    // Filled completely before it is used: a mutant may stand in a file read earlier than the one
    // holding the MutantStorage, and a single pass would refuse it.
    std::set<MutantType> catalogue;
    ForEachRoot(loader, [&](const std::string& file, const std::string& path, const json& object) {
        CheckObject(object, file, path);
        CollectCatalogue(object, catalogue);
    });
    // The second pass is reached only when the first threw nothing, so errors in the storages are
    // reported ahead of kinds that lack a catalogue entry.
    ForEachRoot(loader, [&](const std::string& file, const std::string& path, const json& object) {
        CheckMutantKinds(object, file, path, catalogue);
    });
}
