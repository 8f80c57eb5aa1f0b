#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Scene;

// The path of an object in its scene: the names from its root down, joined by '/'
// ("Canvas/StorePanel/Container/CloseButton"). Where siblings share a name, the second and
// later ones carry their rank among them ("Item#2"), counted in creation order, active or not
// (a name that itself ends in '#' and digits always carries its rank: "Item#2#1"). Names with a
// '/' cannot be told apart from a path.
class ScenePath {
public:
    static std::string Of(const GameObject& object);
    // The object at `path`, active or not; none when no object is there.
    static GameObject* Find(const Scene& scene, std::string_view path);
};

}  // namespace engine
