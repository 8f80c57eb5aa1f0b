#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Scene;

// Scenes by name. Loading one is deferred to the end of the frame: every object that is not
// persistent is destroyed, then the named scene's builder fills the world.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(std::string_view name);
    // Requests a load at the end of the current frame.
    static void LoadScene(const std::string& name);
    // Loads at once (the runner uses it for the first scene).
    static void LoadNow(Scene& world, const std::string& name);
    static const std::string& ActiveSceneName();

    // Called by the scene at the end of each frame.
    static void ProcessPending(Scene& world);
};

}  // namespace engine
