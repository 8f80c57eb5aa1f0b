#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
class ComponentRegistry;
struct ObjectDescription;

// Turns content/ into objects. Load reads every scene (content/scenes/*.json) and template
// (content/templates/*.json) and validates all of it against the registry: component types,
// fields and their values, references (resolved against the described tree: a template's own
// tree, or for absolute paths in templates the scenes), template uses and template cycles.
// Anything wrong throws engine::JsonError naming the file and the JSON path, and nothing of the
// new content is kept. Building from a validated description then cannot fail.
class ContentLoader {
public:
    // Bounds of what one file may hold: objects nested within objects, and the objects of one
    // scene or template once the templates it uses are copied in.
    static constexpr std::size_t MaxChildDepth = 32;
    static constexpr std::size_t MaxObjects = 200000;

    explicit ContentLoader(const ComponentRegistry& registry);
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    void Load(const std::filesystem::path& contentDirectory);

    const std::filesystem::path& ContentDir() const { return contentDir; }
    // Scenes by their file below the content folder ("scenes/game.json").
    bool HasScene(std::string_view file) const;
    bool HasTemplate(std::string_view name) const;
    std::vector<std::string> SceneFiles() const;
    std::vector<std::string> TemplateNames() const;
    const ObjectDescription* FindTemplate(std::string_view name) const;

    // Builds a loaded scene file's objects inside a batch of the scene (every field is set, and
    // every reference resolved, before any OnCreate runs) and registers the templates with the
    // scene. Returns the root objects built; none (with an error logged) for an unknown file.
    std::vector<engine::GameObject*> BuildScene(engine::Scene& scene, std::string_view file) const;
    // Makes every template available to scene.Instantiate(name, ...).
    void RegisterTemplates(engine::Scene& scene) const;
    // Builds one copy of a template below `parent`; relative references resolve within the
    // copy, absolute ones among the scene's root objects. Built inside a larger batch of the
    // scene, an absolute reference to an object not built yet is filled when the outermost
    // batch closes, still before any hook. Null (with an error logged) for an unknown name.
    engine::GameObject* BuildTemplate(engine::Scene& scene, std::string_view name,
                                      engine::Transform* parent) const;

private:
    struct Content;
    const ComponentRegistry& registry;
    std::filesystem::path contentDir;
    std::unique_ptr<Content> content;
};
