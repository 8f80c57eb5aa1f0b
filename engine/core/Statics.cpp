#include "engine/core/Statics.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

int Statics::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return static_cast<int>(Resets().size());
}

void Statics::ResetAll() {
    // Index loop: a reset may register further statics (a function-local static first touched).
    for (size_t i = 0; i < Resets().size(); ++i)
        Resets()[i]();
}

}  // namespace engine
