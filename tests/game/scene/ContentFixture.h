/*
 * Gives content tests a component whose fields cover many kinds of value, and a fixture that loads
 * content from a scratch folder and searches a scene. A test puts files in place with Write and
 * then calls Load, because the constructor has already registered the engine's types, Probe and
 * two storage assets. Probe copies a few of its fields in OnCreate, so a test can tell whether
 * values and references were in place by then or came later. Engine statics are shared by the
 * whole process, so they are reset before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/math/Curve.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/ScratchDir.h"
#include "game/frame/GameStorage.h"
#include "game/frame/UIPanelType.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/EngineContent.h"

namespace scenetest {

struct Foot {
    std::string name;
    float size = 1.f;
    engine::Transform* point = nullptr;
};

// A component with a field of every kind content can set; it notes what it saw in OnCreate.
class Probe : public engine::Component {
public:
    float radius = 0.5f;
    int count = 0;
    bool flag = false;
    std::string label = "default";
    engine::Vec2 size{0.f};
    engine::Vec3 offset{0.f};
    engine::Color tint;
    engine::Quat turn = engine::QuatIdentity();
    UIPanelType panel = UIPanelType::None;
    engine::PrimitiveShape shape = engine::PrimitiveShape::Box;
    engine::Curve curve;
    std::vector<int> numbers;
    std::vector<Foot> feet;
    engine::GameObject* object = nullptr;
    engine::Transform* target = nullptr;
    engine::SphereCollider* sphere = nullptr;
    engine::Collider* collider = nullptr;
    engine::Ref<Probe> other;
    std::vector<engine::Transform*> points;
    PlayerStorage* storage = nullptr;
    std::string templateName;
    float share = 0.f;  // from 0 to 1
    int doubled = 0;    // set through SetHalf

    // Doubling makes the setter's work visible: a half of 4 leaves doubled at 8, which a plain
    // write of the value could not produce.
    void SetHalf(int half) { doubled = 2 * half; }

    bool created = false;
    // Starts at -1 so that it differs from the 0.5 default of radius: -1 means OnCreate has not
    // run, 0.5 means it ran while radius still held its default.
    float radiusAtCreate = -1.f;
    engine::Transform* targetAtCreate = nullptr;
    Probe* otherAtCreate = nullptr;

    void OnCreate() override {
        created = true;
        radiusAtCreate = radius;
        targetAtCreate = target;
        // Keeps the plain pointer the Ref gave at this moment, so a reference filled in later
        // still shows here as null.
        otherAtCreate = other.Get();
    }
};

inline void RegisterProbe(ComponentRegistry& r) {
    // Foot goes in as a record and not as a component, since it only lives as an element of
    // Probe's feet list.
    r.Record<Foot>("Foot")
        .Field("name", &Foot::name)
        .Field("size", &Foot::size)
        .Field("point", &Foot::point);
    // Each name is also the member's name except half, which has no member behind it and goes
    // through SetHalf. A new Probe field needs a line here before content can set it by name.
    r.Register<Probe>("Probe")
        .Field("radius", &Probe::radius)
        .Field("count", &Probe::count)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("size", &Probe::size)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("turn", &Probe::turn)
        .Field("panel", &Probe::panel)
        .Field("shape", &Probe::shape)
        .Field("curve", &Probe::curve)
        .Field("numbers", &Probe::numbers)
        .Field("feet", &Probe::feet)
        .Field("object", &Probe::object)
        .Field("target", &Probe::target)
        .Field("sphere", &Probe::sphere)
        .Field("collider", &Probe::collider)
        .Field("other", &Probe::other)
        .Field("points", &Probe::points)
        .Field("storage", &Probe::storage)
        .TemplateName("templateName", &Probe::templateName)
        .FieldInRange("share", &Probe::share, 0.f, 1.f)
        .Property("half", &Probe::SetHalf);
}

// A scratch content folder, a registry with the engine's types and Probe, and a scene.
class ContentFixture : public ::testing::Test {
protected:
    ContentFixture() {
        engine::Statics::ResetAll();
        RegisterEngineContent(registry);
        RegisterProbe(registry);
        registry.Asset("PlayerStorage", &playerStorage);
        registry.Asset("GameStorage", &gameStorage);
    }
    // This body runs before the members are destroyed, so the scene and the loader still exist
    // while the statics are reset.
    ~ContentFixture() override { engine::Statics::ResetAll(); }

    // The file name is relative to the scratch folder and may contain subfolders, which are
    // created first because writing a file does not create them.
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::path path = dir / file;
        std::filesystem::create_directories(path.parent_path());
        testutil::WriteFile(path, text);
    }
    void Load() { loader.Load(dir.Path()); }
    std::string FileName(const std::string& relative) const { return (dir / relative).string(); }

    // Null means either that no object has the name or that the object lacks the component.
    template <typename T>
    T* Component(const std::string& objectName) {
        engine::GameObject* go = FindAny(objectName);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // By name, inactive objects included.
    engine::GameObject* FindAny(const std::string& objectName) {
        for (engine::GameObject* root : scene.Roots()) {
            if (engine::GameObject* found = FindBelow(root, objectName))
                return found;
        }
        return nullptr;
    }
    // Looks at the object itself, then goes down each child's branch in turn. When names repeat,
    // the first one met on this depth-first walk wins, even if another sits higher up in a later
    // branch.
    static engine::GameObject* FindBelow(engine::GameObject* go, const std::string& name) {
        if (go->name == name)
            return go;
        for (engine::Transform* child : go->transform().Children()) {
            if (engine::GameObject* found = FindBelow(&child->gameObject(), name))
                return found;
        }
        return nullptr;
    }

    testutil::ScratchDir dir;
    // Both storages are registered by address, so they are declared before the registry and
    // outlive it: members are destroyed in reverse order.
    PlayerStorage playerStorage;
    GameStorage gameStorage;
    ComponentRegistry registry;
    ContentLoader loader{registry};
    engine::Scene scene{"Test"};
};

}  // namespace scenetest
