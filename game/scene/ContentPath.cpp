/*
 * Splits references such as "@/Hero/Body" into steps while content is read, and later walks those
 * steps through live objects. Parse throws at the JSON node for malformed text, so Resolve can
 * rely on at least one non-empty step. Resolve answers a failed walk with null, and either logs it
 * or raises the context's missed flag.
 */
#include "game/scene/ContentPath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/JsonReader.h"

ContentPath ContentPath::Parse(const engine::JsonReader& node) {
    ContentPath path;
    path.text = node.String();
    if (!IsReference(path.text))
        node.Fail("a reference starts with \"@\"");
    std::string_view rest(path.text);
    rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '/') {
        path.absolute = true;
        rest.remove_prefix(1);
    }
    // Refuses "@" and "@/". Resolve reads steps[0] of an absolute path and depends on this.
    if (rest.empty())
        node.Fail("reference \"" + path.text + "\" names no object");
    while (true) {
        auto slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        // Catches doubled and trailing slashes: "@Body/" leaves an empty rest after "Body", which
        // comes round as an empty step.
        if (step.empty())
            node.Fail("reference \"" + path.text + "\" has an empty name");
        if (path.absolute && (step == "." || step == "..")) {
            node.Fail("absolute reference \"" + path.text + "\" may hold names only");
        }
        path.steps.emplace_back(step);
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    return path;
}

engine::GameObject* BuildContext::Resolve(const ContentPath& path) const {
    engine::GameObject* current = nullptr;
    std::size_t i = 0;
    if (path.absolute) {
        // Keeps the result of Roots() alive for as long as list refers to it.
        std::vector<engine::GameObject*> sceneRoots;
        if (!roots && scene)
            sceneRoots = scene->Roots();
        const std::vector<engine::GameObject*>& list = roots ? *roots : sceneRoots;
        for (engine::GameObject* root : list) {
            if (root->name == path.steps[0]) {
                current = root;
                break;
            }
        }
        // The root used up the first step; the loop continues with its children.
        i = 1;
    } else {
        current = holder;
    }
    for (; current && i < path.steps.size(); ++i) {
        const std::string& step = path.steps[i];
        if (step == ".")
            continue;
        if (step == "..") {
            // Going above a root gives null, which ends the walk.
            engine::Transform* parent = current->transform().parent();
            current = parent ? &parent->gameObject() : nullptr;
            continue;
        }
        engine::Transform* child = current->transform().Find(step.c_str());
        current = child ? &child->gameObject() : nullptr;
    }
    // Only absolute paths are deferred this way; a relative miss is logged even when missed is
    // set.
    if (!current && path.absolute && missed) {
        *missed = true;
        return nullptr;
    }
    if (!current) {
        engine::Log::Error("The content reference \"" + path.text + "\" from \"" +
                           (holder ? holder->name : std::string("?")) + "\" finds no object");
    }
    return current;
}

void BuildContext::ReportMissing(const ContentPath& path, const std::string& wanted) const {
    engine::Log::Error("The content reference \"" + path.text + "\" from \"" +
                       (holder ? holder->name : std::string("?")) + "\" finds no " + wanted);
}
