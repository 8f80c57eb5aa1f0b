#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/inject/Container.h"

// The service registry: finds the scene singletons once at scene start, binds them by type and
// hands them to the injection methods (`Construct`) of the scene's components.
class Installer : public engine::Component {
public:
    // The installer of the scene; none before InstallBindings ran.
    static Installer* Instance;
    // Every scene singleton bound so far, in binding order.
    static std::vector<engine::Ref<engine::Component>> installs;

    // Binds the scene singletons, in their fixed order. Stops at the first one missing.
    void InstallBindings();

    // Hands services to the injection methods of these components (scene start, new objects).
    void Inject(const std::vector<engine::Component*>& components);
    void Inject(engine::GameObject& root);

    // Finds the scene's first T (inactive objects included), records and binds it.
    // Throws std::runtime_error("<T> not find on scene.") when there is none.
    template <typename T>
    T* BindFromScene() {
        T* found = scene().FindObjectOfType<T>(true);
        if (!found)
            throw std::runtime_error(engine::TypeName<T>() + " not find on scene.");
        if (!Find<T>())
            installs.emplace_back(found);
        container.Bind<T>(found);
        container.QueueForInjection(found);
        return found;
    }

    // The bound instance of T; otherwise tries to find and bind one, logging what happened.
    // Never fails: returns null when there is none.
    template <typename T>
    static T* Get() {
        if (T* bound = Find<T>())
            return bound;
        std::string text = "Bind not found=" + engine::TypeName<T>();
        try {
            if (!Instance)
                throw std::runtime_error("Installer.Instance is none");
            T* result = Instance->BindFromScene<T>();
            engine::Log::Warning(text + "\nTrying get result=<color=green>succeffully</color>");
            return result;
        } catch (const std::exception& error) {
            engine::Log::Warning(text);
            engine::Log::Warning(text + "\nTrying get result=<color=red>" + error.what() +
                                 "</color>");
            return nullptr;
        }
    }

    engine::inject::Container& Container() { return container; }

    void OnDestroy() override;

private:
    template <typename T>
    static T* Find() {
        for (const auto& ref : installs) {
            if (auto* t = dynamic_cast<T*>(ref.Get()))
                return t;
        }
        return nullptr;
    }

    engine::inject::Container container;
    engine::Subscription instantiated;
};
