/*
 * Turns the catalogue's JSON into entries and refuses anything incomplete. Loading checks
 * structure, required names, duplicates and coverage of all resource types, and publishes the
 * result only at the end. Template existence is a separate pass, because it needs loaded content;
 * run it after loading, on the same entries.
 */
#include "game/resources/ResourcesStorageLoader.h"

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "game/frame/EnumJson.h"
#include "game/resources/ResourcesStorage.h"

using engine::JsonError;
using engine::JsonReader;

namespace {

// Used for the three templates; the icon is read directly and may be empty.
std::string ReadName(const JsonReader& node) {
    std::string name = node.String();
    if (name.empty())
        node.Fail("a template name is required");
    return name;
}

// The order matters: the code below picks members by index, and 2 to 4 must remain the mover, body
// and pick-up templates.
constexpr const char* kMembers[] = {"ResourceType", "Icon", "ResourceMoverTemplate",
                                    "ResourceBodyTemplate", "PickUpResourceTemplate"};

}  // namespace

void ResourcesStorageLoader::LoadFile(const std::filesystem::path& file, ResourcesStorage& out) {
    const nlohmann::ordered_json document = JsonReader::ParseFile(file);
    LoadJson(document, file.generic_string(), out);
}

void ResourcesStorageLoader::LoadJson(const nlohmann::ordered_json& document, std::string_view file,
                                      ResourcesStorage& out) {
    JsonReader root(document, std::string(file));
    root.ExpectObject();
    root.ExpectOnly({"resources"});
    const JsonReader list = root["resources"];
    list.ExpectArray();

    // Built aside, so an error thrown midway leaves the caller's storage unchanged.
    ResourcesStorage read;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonReader item = list.At(i);
        item.ExpectObject();
        item.ExpectOnly({kMembers[0], kMembers[1], kMembers[2], kMembers[3], kMembers[4]});
        Resource entry;
        entry.ResourceType = ReadEnum<ResourceType>(item["ResourceType"], "resource type");
        // Lookup returns the first match, so a second entry would be silently ignored if it were
        // let through.
        if (read.Resources.GetResource(entry.ResourceType)) {
            item["ResourceType"].Fail(std::string("a second entry for ") +
                                      ToString(entry.ResourceType));
        }
        entry.Icon = item["Icon"].String();
        entry.ResourceMoverTemplate = ReadName(item["ResourceMoverTemplate"]);
        entry.ResourceBodyTemplate = ReadName(item["ResourceBodyTemplate"]);
        entry.PickUpResourceTemplate = ReadName(item["PickUpResourceTemplate"]);
        read.Resources.resources.push_back(std::move(entry));
    }
    // Driven by the enum's own table, so a newly added type needs an entry before the file loads
    // again.
    for (const auto& [type, name] : EnumNames<ResourceType>::entries) {
        if (!read.Resources.GetResource(type)) {
            list.Fail(std::string("no catalogue entry for resource type ") + name);
        }
    }
    out.Resources.resources = std::move(read.Resources.resources);
}

void ResourcesStorageLoader::ValidateTemplates(
    const ResourcesStorage& storage, std::string_view file,
    const std::function<bool(std::string_view)>& hasTemplate) {
    const auto& entries = storage.Resources.ResourcesList();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Resource& entry = entries[i];
        // Entries keep their file order, so the index also locates the entry in the file.
        const std::string at = engine::JsonPathAppend("/resources", i);
        const std::pair<const char*, const std::string*> names[] = {
            {kMembers[2], &entry.ResourceMoverTemplate},
            {kMembers[3], &entry.ResourceBodyTemplate},
            {kMembers[4], &entry.PickUpResourceTemplate}};
        for (const auto& [member, name] : names) {
            // The first missing template ends the check, so further ones surface on later runs.
            if (!hasTemplate(*name)) {
                throw JsonError(std::string(file), engine::JsonPathAppend(at, member),
                                "no template named \"" + *name + "\"");
            }
        }
    }
}
