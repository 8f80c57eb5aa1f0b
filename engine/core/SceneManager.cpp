/*
 * Keeps a table of world builders by name and swaps the world's content when a load is due.
 * LoadScene only records a name, which ProcessPending later passes to LoadNow; a second request
 * before then replaces the first. The shared state empties on Statics::ResetAll().
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"

namespace engine {

namespace {
struct State {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::string pending;
    std::string active;
};
State& S() {
    static State s;
    return s;
}
const int registered = Statics::Register([] {
    S().builders.clear();
    S().pending.clear();
    S().active.clear();
});
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    (void)registered;
    S().builders[name] = std::move(builder);
}

bool SceneManager::Has(std::string_view name) {
    return S().builders.find(name) != S().builders.end();
}

void SceneManager::LoadScene(const std::string& name) {
    S().pending = name;
}

void SceneManager::LoadNow(Scene& world, const std::string& name) {
    auto it = S().builders.find(name);
    if (it == S().builders.end()) {
        Log::Error("No scene named \"" + name + "\"");
        return;
    }
    // An unknown name has already returned, leaving the current world untouched.
    world.Unload();
    S().active = name;
    it->second(world);
}

const std::string& SceneManager::ActiveSceneName() {
    return S().active;
}

void SceneManager::ProcessPending(Scene& world) {
    if (S().pending.empty())
        return;
    // Taken out before loading, so a LoadScene made by the builder stays pending for the next
    // call.
    std::string name = std::move(S().pending);
    S().pending.clear();
    LoadNow(world, name);
}

}  // namespace engine
