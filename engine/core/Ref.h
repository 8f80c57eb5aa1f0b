#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object or component: reads as null once the target is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), life(target ? target->GetLifetime() : nullptr) {}
    template <typename U>
    Ref(const Ref<U>& other) : ptr(other.ptr), life(other.life) {}

    T* Get() const { return life && life->alive ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // It was given a target, and that target has been destroyed since.
    bool Ended() const { return life && !life->alive; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        ptr = nullptr;
        life.reset();
    }

private:
    template <typename U>
    friend class Ref;
    T* ptr = nullptr;
    std::shared_ptr<Lifetime> life;
};

}  // namespace engine
