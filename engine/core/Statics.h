#pragma once

#include <functional>
#include <utility>

namespace engine {

// Every piece of static state (static events, static lists, switches) registers a reset here,
// so that a test fixture or a fresh run starts from a clean slate with Statics::ResetAll().
class Statics {
public:
    // Registers a reset callback; returns a dummy value so it can initialise a static.
    static int Register(std::function<void()> reset);
    static void ResetAll();
};

// A static value that goes back to its initial value on Statics::ResetAll().
// Declare as `inline static engine::StaticValue<bool> CanPlayMusic{true};`.
template <typename T>
class StaticValue {
public:
    explicit StaticValue(T initial) : initial(initial), value(initial) {
        Statics::Register([this] { value = this->initial; });
    }
    StaticValue(const StaticValue&) = delete;
    StaticValue& operator=(const StaticValue&) = delete;

    StaticValue& operator=(T v) {
        value = std::move(v);
        return *this;
    }
    operator const T&() const { return value; }
    const T& Get() const { return value; }
    T& Get() { return value; }

private:
    T initial;
    T value;
};

}  // namespace engine
