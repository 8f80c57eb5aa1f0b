/*
 * Turns an object into a text path and a text path back into an object. Of climbs the parents to
 * the root and writes the steps back down; Find cuts the path at each '/' and lets Pick choose one
 * candidate per step. Both directions count ranks from 1 in the order of the same lists, the
 * scene's roots or a parent's children, so reordering siblings of one name changes what a stored
 * path means.
 */
#include "engine/core/ScenePath.h"

#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The object's rank (1 for the first) among the objects of its name in `siblings`.
template <typename List, typename Get>
int Rank(const List& siblings, const GameObject& object, Get get) {
    // With siblings Item, Box, Item, the last one gets rank 2: Box is not counted, and the walk
    // stops at the object itself.
    int rank = 0;
    for (const auto& s : siblings) {
        const GameObject& sibling = get(s);
        if (sibling.name == object.name)
            ++rank;
        if (&sibling == &object)
            return rank;
    }
    return 1;
}

// Splits "Name#3" into the name and the rank; false when the step carries no rank.
bool SplitStep(std::string_view step, std::string_view& name, int& rank) {
    // Set first, so that a failure below leaves the whole step as the name with rank 1: "Item#",
    // "Item#0" and "Item#2b" end that way.
    name = step;
    rank = 1;
    const size_t hash = step.rfind('#');
    if (hash == std::string_view::npos || hash + 1 >= step.size())
        return false;
    int n = 0;
    const char* end = step.data() + step.size();
    auto [ptr, ec] = std::from_chars(step.data() + hash + 1, end, n);
    if (ec != std::errc() || ptr != end || n < 1)
        return false;
    name = step.substr(0, hash);
    rank = n;
    return true;
}

template <typename List, typename Get>
GameObject* Pick(const List& candidates, std::string_view step, Get get) {
    std::string_view name;
    int rank = 1;
    SplitStep(step, name, rank);
    // For "Item#2" the first pass wants the second object named "Item"; if there is none, the
    // second pass takes the first one named "Item#2".
    for (int pass = 0; pass < 2; ++pass) {
        int seen = 0;
        for (const auto& c : candidates) {
            GameObject& object = get(c);
            if (object.name == name && ++seen == rank)
                return &object;
        }
        // A name that itself ends in '#' and digits.
        name = step;
        rank = 1;
    }
    return nullptr;
}

}  // namespace

std::string ScenePath::Of(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        chain.push_back(&t->gameObject());
    std::string path;
    for (size_t i = chain.size(); i-- > 0;) {
        const GameObject& step = *chain[i];
        const Transform* parent = step.transform().parent();
        int rank = 1;
        if (parent) {
            rank = Rank(parent->Children(), step,
                        [](const Transform* t) -> const GameObject& { return t->gameObject(); });
        } else {
            rank = Rank(step.scene().Roots(), step,
                        [](const GameObject* g) -> const GameObject& { return *g; });
        }
        if (!path.empty())
            path += '/';
        path += step.name;
        // A name that looks ranked itself always carries its rank.
        std::string_view name;
        int ignored = 0;
        // Without the added rank, the first object named "Item#2" would be written unchanged, and
        // Pick would prefer a second "Item" beside it.
        if (rank > 1 || SplitStep(step.name, name, ignored))
            path += '#' + std::to_string(rank);
    }
    return path;
}

GameObject* ScenePath::Find(const Scene& scene, std::string_view path) {
    GameObject* at = nullptr;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        // Reached for an empty path and for a leading, doubled or trailing '/': "A/" finds A, then
        // meets an empty step.
        if (step.empty())
            return nullptr;
        if (!at) {
            at = Pick(scene.Roots(), step, [](GameObject* g) -> GameObject& { return *g; });
        } else {
            at = Pick(at->transform().Children(), step,
                      [](Transform* t) -> GameObject& { return t->gameObject(); });
        }
        if (!at || slash == std::string_view::npos)
            return at;
        path = path.substr(slash + 1);
    }
}

}  // namespace engine
