#pragma once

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
    Parameter& Slot(uint32_t id);
    const Parameter* Find(uint32_t id) const;
    std::vector<Parameter> parameters;
};

}  // namespace engine
