#pragma once

// Pools of reusable objects (bullets, list items, sound sources) hand out the first one that is
// not busy, and make one more when every one is.

namespace engine {

// Whether a pooled object is in use: its IsBusy() or its IsBusy field.
template <typename T>
bool IsBusyNow(const T& item) {
    if constexpr (requires { item.IsBusy(); })
        return item.IsBusy();
    else
        return item.IsBusy;
}

// The first object of `pool` (pointers, owning or not; empty ones are skipped) that is not busy,
// or what `make` returns when there is none.
template <typename Pool, typename Make>
auto FirstFree(const Pool& pool, Make&& make) -> decltype(make()) {
    for (const auto& item : pool) {
        if (item && !IsBusyNow(*item))
            return &*item;
    }
    return make();
}

}  // namespace engine
