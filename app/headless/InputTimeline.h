#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/platform/Keyboard.h"

// One timed input of a timeline file.
struct InputEvent {
    enum class Kind { Key, Pause, Stick, Release, Button };
    double t = 0;  // game seconds since launch
    Kind kind = Kind::Key;
    engine::Key key = engine::Key::Space;
    bool pause = false;
    engine::Vec2 stick{0.f};
    std::string button;
    int line = 0;
};

// A JSON-lines timeline of inputs:
//   {"t":3.0,"key":"A"}        a key-down of a hardware key
//   {"t":5.0,"pause":true}     the application is paused (false: resumed)
//   {"t":6.0,"stick":[x,y]}    the joystick is deflected (pointer down on the first deflection)
//   {"t":7.0,"release":true}   the joystick is let go (pointer up)
//   {"t":8.0,"button":"Close"} a panel button is pressed
// Blank lines are skipped. Events are applied in time order (file order for equal times).
class InputTimeline {
public:
    // Reads a file; on a problem returns false with "FILE:LINE: what is wrong".
    bool Load(const std::string& path, std::string& error);
    // Parses text (the file name is only used in messages).
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);

    // Events due at or before time t that have not been taken yet, in order.
    template <typename F>
    void TakeDue(double t, F&& apply) {
        while (next < events.size() && events[next].t <= t + 1e-9)
            apply(events[next++]);
    }
    const std::vector<InputEvent>& Events() const { return events; }

private:
    std::vector<InputEvent> events;
    size_t next = 0;
};
