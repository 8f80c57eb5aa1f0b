#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
class JsonReader;
class Scene;
}  // namespace engine

// A reference written in content as a string starting with "@":
//   "@/Hero/Body"   absolute: a root object of the scene by name, then children by name
//   "@Body/Tools"   relative: below the object that holds the component
//   "@."            that object itself;  "@.." its parent;  "@../Sibling"
// Absolute paths are names only.
struct ContentPath {
    bool absolute = false;
    std::vector<std::string> steps;  // names, "." and ".."
    std::string text;                // as written ("@Body/Tools"), for messages

    static bool IsReference(const std::string& value) { return !value.empty() && value[0] == '@'; }
    // Parses the string value of `node`; a malformed path throws JsonError at the node.
    static ContentPath Parse(const engine::JsonReader& node);
};

// While a description is being turned into objects: the object that holds the component being
// filled and the objects absolute paths start from.
struct BuildContext {
    engine::Scene* scene = nullptr;
    engine::GameObject* holder = nullptr;
    // The root objects built from a scene file; null: the scene's root objects (templates).
    const std::vector<engine::GameObject*>* roots = nullptr;
    // Set while a template's fields are filled inside a batch: an absolute path that finds
    // nothing yet sets *missed instead of logging (a later object of the batch may be the one
    // named; the field is filled again when the batch closes).
    bool* missed = nullptr;

    // The object the path names, or null (logged as an error: content was validated at load,
    // so only objects destroyed since can be missing).
    engine::GameObject* Resolve(const ContentPath& path) const;
    // Logs that the object of `path` has no component of the wanted type.
    void ReportMissing(const ContentPath& path, const std::string& wanted) const;
};
