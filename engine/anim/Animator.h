#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The animator of a character: named float, bool and trigger parameters. The game writes only
// parameters; the renderer reads them to pose the body. Names are hashed once by the caller.
class Animator : public Component {
public:
    static uint32_t StringToHash(std::string_view name);

    void SetFloat(uint32_t id, float value);
    float GetFloat(uint32_t id) const;
    void SetBool(uint32_t id, bool value);
    bool GetBool(uint32_t id) const;
    // A trigger stays set until the animation consumes it (ConsumeTrigger) or it is reset.
    void SetTrigger(uint32_t id);
    void ResetTrigger(uint32_t id);
    bool GetTrigger(uint32_t id) const;
    bool ConsumeTrigger(uint32_t id);
    // How often the trigger was fired since the last rebind (for the renderer and tests).
    int TriggerCount(uint32_t id) const;

    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    int TriggerCount(std::string_view name) const { return TriggerCount(StringToHash(name)); }

    // Back to the initial state: every parameter cleared.
    void Rebind();

private:
    struct Parameter {
        uint32_t id;
        float value;
        bool flag;
        bool trigger;
        int fired;
    };
    // A character's few parameters live inside the animator, so that setting one every frame
    // reads no memory beyond it; any further ones go to `moreParameters`. In the order they
    // were first used.
    static constexpr size_t kInlineParameters = 8;
    Parameter& At(size_t i) {
        return i < kInlineParameters ? inlineParameters[i] : moreParameters[i - kInlineParameters];
    }
    const Parameter& At(size_t i) const {
        return i < kInlineParameters ? inlineParameters[i] : moreParameters[i - kInlineParameters];
    }
    Parameter& Slot(uint32_t id);
    const Parameter* Find(uint32_t id) const;
    size_t parameterCount = 0;
    std::array<Parameter, kInlineParameters> inlineParameters{};
    std::vector<Parameter> moreParameters;
};

}  // namespace engine
