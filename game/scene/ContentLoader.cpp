/*
 * Turns JSON scene and template files into in-memory object descriptions, then builds live objects
 * from those descriptions on demand. Load runs a Compiler that gathers the templates first,
 * compiles them, compiles the scenes that copy them, and last checks the absolute references of
 * templates against those scenes; only then does the result replace the current content. Building
 * has two passes inside a scene batch: objects and components are created first, fields are set
 * second. A template built inside a larger batch may postpone some fields until that batch closes.
 */
#include "game/scene/ContentLoader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/JsonReader.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentValues.h"
#include "game/scene/ObjectDescription.h"

using engine::JsonError;
using engine::JsonReader;
using nlohmann::ordered_json;

// Scenes are keyed "scenes/" plus the file name, templates by their own name. std::less<> lets
// both maps be searched with a string_view without making a string. The descriptions hold pointers
// to the registry's ComponentType entries, so the registry has to outlive them.
struct ContentLoader::Content {
    // A scene is kept as a nameless root whose children are the scene's root objects.
    std::map<std::string, ObjectDescription, std::less<>> scenes;
    std::map<std::string, ObjectDescription, std::less<>> templates;
};

namespace {

// The *.json files of a folder, by name; none when the folder does not exist.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return files;
    // If the folder cannot be opened, the iterator equals the end, the loop body does not run and
    // ec is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // The comparison is case-sensitive: "a.json" is taken, "a.JSON" is skipped.
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (ec)
        throw JsonError(folder.string(), "", "cannot be listed: " + ec.message());
    // Directory order is unspecified. Sorting fixes the load order, and with it which of two
    // duplicate templates is reported as the second.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads content into descriptions. Lives for one Load.
class Compiler {
public:
    explicit Compiler(const ComponentRegistry& registry) : registry(registry) {}

    // Only records where each template is written; nothing is compiled yet, so a template may use
    // one from a file that is read later.
    void AddTemplateFile(const std::filesystem::path& file) {
        const ordered_json& document = Keep(JsonReader::ParseFile(file));
        JsonReader root(document, file.string());
        root.ExpectObject();
        root.ExpectOnly({"templates"});
        JsonReader list = root["templates"];
        list.ExpectObject();
        for (const std::string& name : list.Keys()) {
            JsonReader node = list[name];
            if (name.empty())
                node.Fail("a template needs a name");
            // try_emplace leaves an existing entry untouched, so on a duplicate it->second.file
            // still names the file that defined the template first.
            auto [it, added] = templates.try_emplace(name);
            if (!added) {
                node.Fail("template \"" + name + "\" is also defined in " + it->second.file);
            }
            it->second.file = node.File();
            it->second.jsonPath = node.Path();
            // Points into the document that Keep holds, which stays in place until the Compiler is
            // destroyed.
            it->second.node = &node.Node();
        }
    }

    // The order of names does not matter: a template that uses another compiles it on the way, and
    // the loop later finds it Done. No entries are added meanwhile, so the iteration stays valid.
    void CompileTemplates() {
        for (auto& [name, source] : templates)
            CompileTemplate(name, nullptr);
    }

    ObjectDescription CompileScene(const std::filesystem::path& file) {
        const ordered_json& document = Keep(JsonReader::ParseFile(file));
        JsonReader root(document, file.string());
        root.ExpectObject();
        root.ExpectOnly({"objects"});
        JsonReader objects = root["objects"];
        objects.ExpectArray();
        ObjectDescription scene;
        // The count is per tree, so each scene starts again from zero. Load has compiled the
        // templates by now, so copying one here does not start another compilation.
        objectCount = 0;
        std::vector<ReferenceCheck> checks;
        CompileContext context = Context(checks);
        for (std::size_t i = 0; i < objects.Size(); ++i) {
            scene.children.push_back(CompileObject(objects.At(i), context, {i}, nullptr));
        }
        // References can name objects written later in the file, so they are checked only when the
        // whole tree stands.
        RunChecks(scene, true, checks);
        return scene;
    }

    // Absolute references of templates name scene objects: each must be found in a scene.
    void CheckTemplateReferences(
        const std::map<std::string, ObjectDescription, std::less<>>& scenes) const {
        // One scene that satisfies the reference is enough; it need not hold in the others. If
        // none does, the error carries the reason from the first scene in key order.
        for (const ReferenceCheck& check : deferred) {
            std::string firstReason;
            bool found = false;
            for (const auto& [file, scene] : scenes) {
                std::string reason;
                if (Resolve(scene, true, check, reason)) {
                    found = true;
                    break;
                }
                if (firstReason.empty())
                    firstReason = reason + " in " + file;
            }
            if (!found) {
                throw JsonError(check.file, check.jsonPath,
                                "dangling reference \"" + check.path.text +
                                    "\": " + (scenes.empty() ? "there is no scene" : firstReason));
            }
        }
    }

    // Moves the descriptions out and leaves the sources empty, so it has to be the last use of the
    // compiled templates.
    std::map<std::string, ObjectDescription, std::less<>> TakeTemplates() {
        std::map<std::string, ObjectDescription, std::less<>> out;
        for (auto& [name, source] : templates)
            out.emplace(name, std::move(source.description));
        return out;
    }

private:
    // Objects compiled into the tree being compiled now, templates' copies included.
    std::size_t objectCount = 0;

    // Compiling marks a template whose own compilation is still on the call stack; meeting it
    // again means a cycle.
    enum class State { Pending, Compiling, Done };
    struct TemplateSource {
        std::string file;
        std::string jsonPath;
        const ordered_json* node = nullptr;
        State state = State::Pending;
        ObjectDescription description;
    };

    // Each document is allocated on its own, so references and node pointers into it survive when
    // the vector grows.
    const ordered_json& Keep(ordered_json document) {
        documents.push_back(std::make_unique<ordered_json>(std::move(document)));
        return *documents.back();
    }

    // The context refers to `checks` and to this Compiler, so it must not outlive either. The
    // lookup by name also finds templates not compiled yet, since all template files are added
    // before the first compilation.
    CompileContext Context(std::vector<ReferenceCheck>& checks) const {
        return CompileContext{registry, checks, {}, [this](std::string_view name) {
                                  return templates.find(name) != templates.end();
                              }};
    }

    // The compiled template; `use` is the "template" member that asks for it (null at the top).
    const ObjectDescription& CompileTemplate(const std::string& name, const JsonReader* use) {
        // `use` is null only for calls from CompileTemplates. Those names are keys of the map and
        // no compilation is under way then, so neither failing branch that uses it is reached.
        auto it = templates.find(name);
        if (it == templates.end())
            use->Fail("no template named \"" + name + "\"");
        TemplateSource& source = it->second;
        if (source.state == State::Done)
            return source.description;
        if (source.state == State::Compiling) {
            std::string chain;
            // The chain starts at the repeated name, not at the outermost template. With C using
            // A, A using B and B using A, the stack is C, A, B and the message reads "A -> B ->
            // A".
            auto from = std::find(stack.begin(), stack.end(), name);
            for (auto s = from; s != stack.end(); ++s)
                chain += *s + " -> ";
            use->Fail("template cycle: " + chain + name);
        }
        source.state = State::Compiling;
        stack.push_back(name);
        std::vector<ReferenceCheck> checks;
        CompileContext context = Context(checks);
        JsonReader node(*source.node, source.file, source.jsonPath);
        // This may run in the middle of another template's compilation. The inner tree is counted
        // from zero against its own limit, then the outer count is put back; the caller adds the
        // copied objects itself.
        const std::size_t outerCount = std::exchange(objectCount, 0);
        ObjectDescription description = CompileObject(node, context, {}, &name);
        objectCount = outerCount;
        // Relative references are checked here, once per template and not again for each copy. An
        // object that uses the template appends its children after the copied ones, so the
        // positions of the copied ones do not shift.
        RunChecks(description, false, checks);
        stack.pop_back();
        source.description = std::move(description);
        source.state = State::Done;
        return source.description;
    }

    // Compiles one object and, recursively, its children. `index` is the path of child positions
    // from the root of the tree: {2, 0} is the first child of a scene's third root object, and {}
    // is a template's root. `defaultName` is given only for a template's root.
    ObjectDescription CompileObject(const JsonReader& node, CompileContext& context,
                                    const std::vector<std::size_t>& index,
                                    const std::string* defaultName) {
        node.ExpectObject();
        node.ExpectOnly({"name", "template", "tag", "active", "position", "rotation", "scale",
                         "components", "children"});
        // The index has one entry per level, so a scene's root object counts as depth 1 and a
        // template's root as depth 0.
        if (index.size() > ContentLoader::MaxChildDepth) {
            node.Fail("objects nested more than " + std::to_string(ContentLoader::MaxChildDepth) +
                      " levels deep");
        }
        ObjectDescription object;
        bool templated = false;
        if (auto use = node.Find("template")) {
            // This is a copy, so the changes below do not reach the template. Members absent from
            // this object keep the values copied here.
            object = CompileTemplate(use->String(), &*use);
            templated = true;
            // If Count() is 5, 4 are added here and the increment below adds the object itself. An
            // object without a template adds just that 1.
            objectCount += object.Count() - 1;
        }
        // Templates within templates multiply: the objects one tree holds are bounded.
        if (++objectCount > ContentLoader::MaxObjects) {
            node.Fail("more than " + std::to_string(ContentLoader::MaxObjects) +
                      " objects in one scene or template");
        }
        // A template's name is not inherited: an object in a scene or among children must have its
        // own "name" even when it uses a template. A template's root falls back to the name it is
        // listed under, also when it is based on another template.
        if (auto name = node.Find("name")) {
            object.name = name->String();
        } else if (defaultName) {
            object.name = *defaultName;
        } else {
            node["name"];  // throws: missing member "name"
        }
        if (auto tag = node.Find("tag"))
            object.tag = tag->String();
        if (auto active = node.Find("active"))
            object.active = active->Bool();
        if (auto position = node.Find("position"))
            object.position = ContentValues::ReadVec3(*position);
        if (auto rotation = node.Find("rotation"))
            object.rotation = ContentValues::ReadEuler(*rotation);
        if (auto scale = node.Find("scale"))
            object.scale = ContentValues::ReadScale(*scale);

        if (auto components = node.Find("components")) {
            components->ExpectArray();
            // A component the template's root already has is changed, not added again.
            const std::size_t inherited = templated ? object.components.size() : 0;
            for (std::size_t i = 0; i < components->Size(); ++i) {
                JsonReader entry = components->At(i);
                entry.ExpectObject();
                JsonReader typeNode = entry["type"];
                std::string typeName = typeNode.String();
                const ComponentType* type = registry.FindComponent(typeName);
                if (!type && typeName == "Transform") {
                    typeNode.Fail(
                        "the transform is set through the object's \"position\", \"rotation\" "
                        "and \"scale\"");
                }
                if (!type)
                    typeNode.Fail("unknown component type \"" + typeName + "\"");
                // Resolve later walks the holder of a check as child positions from the root, so
                // the context must carry this object's path before its fields are compiled.
                // Compiling children overwrites it, hence it is set for each component.
                context.holder = index;
                auto fields = registry.CompileFields(*type, entry, context, "type", "component");
                // Only the inherited components are searched, so repeated types written here are
                // all added. If the template has A and the object lists A, B, B, the result is the
                // changed A and two Bs. The iterators are taken anew each round because push_back
                // can invalidate them.
                auto existing =
                    std::find_if(object.components.begin(), object.components.begin() + inherited,
                                 [type](const ComponentDescription& c) { return c.type == type; });
                if (existing != object.components.begin() + inherited) {
                    existing->Merge(std::move(fields));
                } else {
                    object.components.push_back(ComponentDescription{type, std::move(fields)});
                }
            }
        }

        if (auto children = node.Find("children")) {
            children->ExpectArray();
            for (std::size_t i = 0; i < children->Size(); ++i) {
                std::vector<std::size_t> childIndex = index;
                // The position counts the children copied from the template: after 2 copied
                // children, the first one written here has index 2, not 0.
                childIndex.push_back(object.children.size());
                object.children.push_back(
                    CompileObject(children->At(i), context, childIndex, nullptr));
            }
        }
        return object;
    }

    // Checks the references of a completed tree: a template's (its root is `root`) or a
    // scene's (`root` is the nameless parent of the scene's root objects). Absolute references
    // of a template wait for the scenes.
    void RunChecks(const ObjectDescription& root, bool sceneRoot,
                   std::vector<ReferenceCheck>& checks) {
        for (ReferenceCheck& check : checks) {
            if (check.path.absolute && !sceneRoot) {
                // Moving the check out is fine because the caller's list is discarded after this
                // call.
                deferred.push_back(std::move(check));
                continue;
            }
            std::string reason;
            if (!Resolve(root, sceneRoot, check, reason)) {
                throw JsonError(check.file, check.jsonPath,
                                "dangling reference \"" + check.path.text + "\": " + reason);
            }
        }
    }

    // Follows a reference through descriptions and returns the object it names, or null with
    // `reason` filled in. Nothing is thrown, so CheckTemplateReferences can try one scene after
    // another.
    static const ObjectDescription* Resolve(const ObjectDescription& root, bool sceneRoot,
                                            const ReferenceCheck& check, std::string& reason) {
        // The chain keeps every object on the way down, so ".." is just a removal of the last one.
        // Absolute paths start with the root alone, and their first step therefore names one of
        // its children.
        std::vector<const ObjectDescription*> chain{&root};
        if (!check.path.absolute) {
            for (std::size_t i : check.holder)
                chain.push_back(&chain.back()->children[i]);
        }
        // A path may climb to a scene's root objects or to a template's root, no further.
        const std::size_t floor = sceneRoot ? 2 : 1;
        for (const std::string& step : check.path.steps) {
            if (step == ".")
                continue;
            if (step == "..") {
                if (chain.size() <= floor) {
                    reason = sceneRoot ? "it climbs above the scene's root objects"
                                       : "it leaves the template";
                    return nullptr;
                }
                chain.pop_back();
                continue;
            }
            const ObjectDescription* child = chain.back()->FindChild(step);
            if (!child) {
                reason = "no object \"" + step + "\" ";
                // The nameless root has no name to quote, so a miss directly below it gets its own
                // wording.
                reason += sceneRoot && chain.size() == 1
                              ? std::string("among the scene's root objects")
                              : "below \"" + chain.back()->name + "\"";
                return nullptr;
            }
            chain.push_back(child);
        }
        const ObjectDescription* target = chain.back();
        // Without `accepts`, finding the object is enough; otherwise at least one of its
        // components must have a type it accepts.
        if (check.accepts) {
            bool found = std::any_of(
                target->components.begin(), target->components.end(),
                [&check](const ComponentDescription& c) { return check.accepts(*c.type); });
            if (!found) {
                reason = "the object \"" + target->name + "\" has no " + check.wanted;
                return nullptr;
            }
        }
        return target;
    }

    // The members below live as long as one Load. An exception can leave a template marked
    // Compiling and its name on the stack, so a Compiler is not used again after a failure.
    const ComponentRegistry& registry;
    std::vector<std::unique_ptr<ordered_json>> documents;
    std::map<std::string, TemplateSource, std::less<>> templates;
    // Names of the templates being compiled, outermost first; used to spell out a cycle.
    std::vector<std::string> stack;
    // Absolute references found in templates, kept until the scenes are compiled.
    std::vector<ReferenceCheck> deferred;
};

// A created component whose fields are still unset. `description` points into the loader's
// content, so an entry serves only the build that made it.
struct PendingFields {
    engine::Component* component;
    const ComponentDescription* description;
    engine::GameObject* holder;
};

// Creates an object, its components and then its children, and adds each component to `pending` in
// that order. No field is set here, because a reference may name an object created later.
engine::GameObject* CreateObjects(engine::Scene& scene, const ObjectDescription& description,
                                  engine::Transform* parent, std::vector<PendingFields>& pending) {
    engine::GameObject* object = scene.CreateGameObject(description.name, parent);
    object->tag = description.tag;
    engine::Transform& transform = object->transform();
    // A transform value that was not written is left as the new object has it.
    if (description.position)
        transform.SetLocalPosition(*description.position);
    if (description.rotation)
        transform.SetLocalRotation(*description.rotation);
    if (description.scale)
        transform.SetLocalScale(*description.scale);
    for (const ComponentDescription& component : description.components) {
        pending.push_back({component.type->create(*object), &component, object});
    }
    for (const ObjectDescription& child : description.children) {
        CreateObjects(scene, child, &transform, pending);
    }
    // Applied last, when the object already has its components and children.
    if (!description.active)
        object->SetActive(false);
    return object;
}

// A field whose absolute reference found nothing while its batch was still open.
struct LateField {
    // `component` serves to tell whether the field's owner still exists, `target` is what the
    // setter writes to. The setter is copied, so it does not depend on a description that Load may
    // replace before the batch closes.
    engine::Component* component;
    void* target;
    FieldSetter set;
};

// Fields are set once every object of the build exists, so that references find their targets.
// With `late`, a field whose absolute reference finds nothing yet is noted there instead.
void SetFields(const std::vector<PendingFields>& pending, BuildContext context,
               std::vector<LateField>* late) {
    for (const PendingFields& p : pending) {
        context.holder = p.holder;
        void* target = p.description->type->target(p.component);
        for (const auto& field : p.description->fields) {
            bool missed = false;
            // Each field gets a fresh flag, so one miss does not mark the fields after it. Without
            // `late` the pointer is null and a missing object is logged at once.
            context.missed = late ? &missed : nullptr;
            field.second(target, context);
            if (missed)
                late->push_back({p.component, target, field.second});
        }
    }
}

// Fills the late fields again when the outermost batch of the scene closes, once every object
// built in it exists and before any of their hooks run. A reference that still finds nothing
// is logged then. Fields of components destroyed in the meantime are left alone; a batch that
// never closes (a build only looked at) fills nothing and logs nothing.
void FillWhenBatchCloses(engine::Scene& scene, std::vector<LateField> late) {
    // The handler has to end its own subscription, which exists only once Subscribe has returned.
    // The shared token is therefore made first, captured, and filled by the assignment.
    auto token = std::make_shared<engine::Subscription>();
    *token = scene.BatchBuilt.Subscribe(
        [&scene, token, late = std::move(late)](const std::vector<engine::Component*>& created) {
            // The handler serves one batch only; a later batch must not fill these fields again.
            token->Unsubscribe();
            // Membership is tested by address alone, so a destroyed component is not dereferenced.
            // Only after that test is its game object asked for.
            std::unordered_set<const engine::Component*> alive(created.begin(), created.end());
            // `missed` stays null here, so this second attempt logs what it cannot find.
            BuildContext context{&scene, nullptr, nullptr};
            for (const LateField& field : late) {
                if (!alive.contains(field.component))
                    continue;
                context.holder = &field.component->gameObject();
                field.set(field.target, context);
            }
        });
}

}  // namespace

// The content starts empty rather than null, so the queries work before the first Load and find
// nothing.
ContentLoader::ContentLoader(const ComponentRegistry& registry)
    : registry(registry), content(std::make_unique<Content>()) {}

// Defined here because unique_ptr needs the complete Content type to destroy it.
ContentLoader::~ContentLoader() = default;

void ContentLoader::Load(const std::filesystem::path& contentDirectory) {
    Compiler compiler(registry);
    auto fresh = std::make_unique<Content>();
    // Running out of memory is reported with the folder or file being read.
    std::filesystem::path reading = contentDirectory / "templates";
    try {
        for (const auto& file : JsonFiles(contentDirectory / "templates")) {
            reading = file;
            compiler.AddTemplateFile(file);
        }
        // Compiling moves between template files, so the folder is named instead of a single file.
        reading = contentDirectory / "templates";
        compiler.CompileTemplates();
        for (const auto& file : JsonFiles(contentDirectory / "scenes")) {
            reading = file;
            // A file "game.json" gets the key "scenes/game.json", the form HasScene and BuildScene
            // expect.
            fresh->scenes.emplace("scenes/" + file.filename().string(),
                                  compiler.CompileScene(file));
        }
    } catch (const std::bad_alloc&) {
        throw JsonError(reading.string(), "", "out of memory while loading it");
    }
    compiler.CheckTemplateReferences(fresh->scenes);
    fresh->templates = compiler.TakeTemplates();

    // The checks of other parts see the new content; if one refuses it, the old stays.
    std::unique_ptr<Content> previous = std::move(content);
    std::filesystem::path previousDir = contentDir;
    content = std::move(fresh);
    contentDir = contentDirectory;
    try {
        for (const auto& check : registry.LoadChecks())
            check(*this);
    } catch (...) {
        content = std::move(previous);
        contentDir = previousDir;
        throw;
    }
}

bool ContentLoader::HasScene(std::string_view file) const {
    return content->scenes.find(file) != content->scenes.end();
}

bool ContentLoader::HasTemplate(std::string_view name) const {
    return content->templates.find(name) != content->templates.end();
}

std::vector<std::string> ContentLoader::SceneFiles() const {
    std::vector<std::string> out;
    for (const auto& entry : content->scenes)
        out.push_back(entry.first);
    return out;
}

std::vector<std::string> ContentLoader::TemplateNames() const {
    std::vector<std::string> out;
    for (const auto& entry : content->templates)
        out.push_back(entry.first);
    return out;
}

// The pointer is valid until a Load succeeds or the loader is destroyed. A failed Load puts the
// same content back, so the pointer survives it.
const ObjectDescription* ContentLoader::FindTemplate(std::string_view name) const {
    auto it = content->templates.find(name);
    return it == content->templates.end() ? nullptr : &it->second;
}

std::vector<engine::GameObject*> ContentLoader::BuildScene(engine::Scene& scene,
                                                           std::string_view file) const {
    auto it = content->scenes.find(file);
    if (it == content->scenes.end()) {
        engine::Log::Error("No scene \"" + std::string(file) + "\" in the content");
        return {};
    }
    scene.BeginBatch();
    // Done before the batch closes, so hooks that run at the close can already instantiate
    // templates.
    RegisterTemplates(scene);
    std::vector<PendingFields> pending;
    std::vector<engine::GameObject*> roots;
    for (const ObjectDescription& object : it->second.children) {
        roots.push_back(CreateObjects(scene, object, nullptr, pending));
    }
    // Passing `roots` makes absolute paths start from the objects of this file and not from others
    // already in the scene. All of them exist by now, so nothing is postponed.
    SetFields(pending, BuildContext{&scene, nullptr, &roots}, nullptr);
    scene.EndBatch();
    return roots;
}

void ContentLoader::RegisterTemplates(engine::Scene& scene) const {
    for (const auto& entry : content->templates) {
        std::string name = entry.first;
        // The factory keeps `this`, so the loader must outlive the scene's use of it. The template
        // is looked up by its copied name at each call: after another Load the new content is
        // used, and a name that is gone gives null and a logged error.
        scene.RegisterTemplate(name, [this, name](engine::Scene& s, engine::Transform* parent) {
            return BuildTemplate(s, name, parent);
        });
    }
}

engine::GameObject* ContentLoader::BuildTemplate(engine::Scene& scene, std::string_view name,
                                                 engine::Transform* parent) const {
    const ObjectDescription* description = FindTemplate(name);
    if (!description) {
        engine::Log::Error("No template \"" + std::string(name) + "\" in the content");
        return nullptr;
    }
    scene.BeginBatch();
    std::vector<PendingFields> pending;
    engine::GameObject* root = CreateObjects(scene, *description, parent, pending);
    // Absolute references name scene objects, which need not all exist yet when the copy is
    // built inside a larger batch (a scene being built).
    std::vector<LateField> late;
    SetFields(pending, BuildContext{&scene, nullptr, nullptr}, &late);
    // Must come before EndBatch: if this batch is the outermost, that call is what triggers the
    // filling. A lone template with an unresolved absolute reference is thus tried a second time
    // and logged there.
    if (!late.empty())
        FillWhenBatchCloses(scene, std::move(late));
    scene.EndBatch();
    return root;
}
