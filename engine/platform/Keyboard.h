#pragma once

#include <string_view>

namespace engine {

enum class Key { Space, A, D, Q, S, W, Up, Down, Left, Right, Escape, F3, F11, Count };

// The hardware keyboard: key-down events of the current frame and held keys. The app feeds
// it before the frame runs and ends the frame after it.
class Keyboard {
public:
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);

    static void Press(Key key);    // key went down this frame (and is held)
    static void Release(Key key);  // key is no longer held
    static void EndFrame();        // key-down events last one frame
    static void Reset();

    static bool TryParse(std::string_view name, Key& out);
    static const char* Name(Key key);
};

}  // namespace engine
