#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A small open-addressing map from pointers to 32-bit values, for the per-frame indexes of the
// routine scheduler and the tween pool: lookups touch one or two slots, and a steady set of
// keys allocates nothing (the table only grows, by doubling, when it gets half full).
class PointerTable {
public:
    // The value of the key, or `missing`.
    uint32_t Get(const void* key, uint32_t missing = 0) const {
        if (!key || slots.empty())
            return missing;
        for (size_t i = Home(key);; i = (i + 1) & Mask()) {
            const Slot& s = slots[i];
            if (!s.key)
                return missing;
            if (s.key == key)
                return s.value;
        }
    }
    // Sets the value of the key (a null key is ignored).
    void Set(const void* key, uint32_t value) {
        if (!key)
            return;
        if ((used + 1) * 2 > slots.size())
            Grow();
        for (size_t i = Home(key);; i = (i + 1) & Mask()) {
            Slot& s = slots[i];
            if (!s.key) {
                s.key = key;
                s.value = value;
                ++used;
                return;
            }
            if (s.key == key) {
                s.value = value;
                return;
            }
        }
    }
    void Erase(const void* key) {
        if (!key || slots.empty())
            return;
        size_t i = Home(key);
        for (;; i = (i + 1) & Mask()) {
            if (!slots[i].key)
                return;
            if (slots[i].key == key)
                break;
        }
        // Backward shift: later members of the probe run move into the hole, so lookups never
        // meet a gap before their key.
        size_t hole = i;
        for (size_t j = (hole + 1) & Mask(); slots[j].key; j = (j + 1) & Mask()) {
            const size_t home = Home(slots[j].key);
            const bool movable =
                hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                slots[hole] = slots[j];
                hole = j;
            }
        }
        slots[hole] = Slot{};
        --used;
    }
    void Clear() {
        for (Slot& s : slots)
            s = Slot{};
        used = 0;
    }
    size_t Size() const { return used; }

private:
    struct Slot {
        const void* key = nullptr;
        uint32_t value = 0;
    };
    size_t Mask() const { return slots.size() - 1; }
    size_t Home(const void* key) const {
        uint64_t k = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdull;
        k ^= k >> 33;
        return static_cast<size_t>(k) & Mask();
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        used = 0;
        for (const Slot& s : old) {
            if (s.key)
                Set(s.key, s.value);
        }
    }

    std::vector<Slot> slots;
    size_t used = 0;
};

}  // namespace engine
