/*
 * Stores parameters by hashed name in a list searched linearly from the oldest. Writers go through
 * Slot, which adds an unknown id, while getters go through Find and report an unknown id as zero
 * or false. Entries are never removed, so an id keeps its index for the animator's lifetime.
 */
#include "engine/anim/Animator.h"

namespace engine {

uint32_t Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// The reference is for immediate use: adding a later parameter may reallocate `moreParameters`.
// The ninth id has index 8 and lands in `moreParameters[0]`.
Animator::Parameter& Animator::Slot(uint32_t id) {
    for (size_t i = 0; i < parameterCount; ++i) {
        Parameter& p = At(i);
        if (p.id == id)
            return p;
    }
    const Parameter fresh{id, 0.f, false, false, 0};
    if (parameterCount < kInlineParameters)
        inlineParameters[parameterCount] = fresh;
    else
        moreParameters.push_back(fresh);
    return At(parameterCount++);
}

const Animator::Parameter* Animator::Find(uint32_t id) const {
    for (size_t i = 0; i < parameterCount; ++i) {
        const Parameter& p = At(i);
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

void Animator::SetFloat(uint32_t id, float value) {
    Slot(id).value = value;
}

float Animator::GetFloat(uint32_t id) const {
    const Parameter* p = Find(id);
    return p ? p->value : 0.f;
}

void Animator::SetBool(uint32_t id, bool value) {
    Slot(id).flag = value;
}

bool Animator::GetBool(uint32_t id) const {
    const Parameter* p = Find(id);
    return p && p->flag;
}

void Animator::SetTrigger(uint32_t id) {
    Parameter& p = Slot(id);
    p.trigger = true;
    // Counts every call, even when the trigger is already set; consuming or resetting it leaves
    // the count alone.
    p.fired++;
}

void Animator::ResetTrigger(uint32_t id) {
    Slot(id).trigger = false;
}

bool Animator::GetTrigger(uint32_t id) const {
    const Parameter* p = Find(id);
    return p && p->trigger;
}

bool Animator::ConsumeTrigger(uint32_t id) {
    Parameter& p = Slot(id);
    bool was = p.trigger;
    p.trigger = false;
    return was;
}

int Animator::TriggerCount(uint32_t id) const {
    const Parameter* p = Find(id);
    return p ? p->fired : 0;
}

// Clears values but keeps the ids, so slots are reused in the same order.
void Animator::Rebind() {
    for (size_t i = 0; i < parameterCount; ++i) {
        Parameter& p = At(i);
        p.value = 0.f;
        p.flag = false;
        p.trigger = false;
        p.fired = 0;
    }
}

}  // namespace engine
