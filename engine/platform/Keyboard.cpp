/*
 * Stores keyboard state in two tables indexed by key: one for keys pressed this frame, one for
 * keys still held. Press sets both, EndFrame clears only the first and Release only the second.
 */
#include "engine/platform/Keyboard.h"

#include <array>

#include "engine/core/Statics.h"

namespace engine {

namespace {
constexpr int kCount = static_cast<int>(Key::Count);
std::array<bool, kCount> down{};
std::array<bool, kCount> held{};
// The order must match the Key enum, because names are looked up by the key's index.
constexpr std::array<const char*, kCount> names{
    "Space", "A", "D", "Q", "S", "W", "Up", "Down", "Left", "Right", "Escape", "F3", "F11"};
const int registered = Statics::Register([] { Keyboard::Reset(); });
int Index(Key key) {
    return static_cast<int>(key);
}
}  // namespace

bool Keyboard::GetKeyDown(Key key) {
    return down[Index(key)];
}
bool Keyboard::GetKey(Key key) {
    return held[Index(key)];
}

void Keyboard::Press(Key key) {
    (void)registered;
    down[Index(key)] = true;
    held[Index(key)] = true;
}

// The down flag stays set, so a key tapped and released within one frame is still seen by
// GetKeyDown.
void Keyboard::Release(Key key) {
    held[Index(key)] = false;
}

void Keyboard::EndFrame() {
    down.fill(false);
}

void Keyboard::Reset() {
    down.fill(false);
    held.fill(false);
}

// The match is exact and case-sensitive; on failure `out` is left unchanged.
bool Keyboard::TryParse(std::string_view name, Key& out) {
    for (int i = 0; i < kCount; ++i) {
        if (name == names[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

const char* Keyboard::Name(Key key) {
    return names[Index(key)];
}

}  // namespace engine
