#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/platform/Keyboard.h"

// One timed input of a timeline file.
struct InputEvent {
    enum class Kind { Key, Pause, Focus, Stick, Release, Button, Press, Quit };
    double t = 0;  // game seconds since launch
    Kind kind = Kind::Key;
    engine::Key key = engine::Key::Space;
    bool on = false;  // pause: paused; focus: focused
    engine::Vec2 stick{0.f};
    std::string button;  // a button's name ("button") or its scene path ("press")
    int line = 0;
};

// What a recording's first line says about the run it was made in.
struct RecordingHeader {
    uint32_t seed = 0;
    std::string content;     // the content folder's digest
    std::string version;     // the program's version
    bool unlockAll = false;  // made with --unlock-all
    int line = 0;
};

// A JSON-lines timeline of inputs:
//   {"seed":7,"content":"...","version":"0.1.0"}   (first line of a recording only) the run
//                                 it was recorded in: the seed, the content digest, the version
//                                 (and "unlockAll":true when made with --unlock-all)
//   {"t":3.0,"key":"A"}           a key-down of a hardware key
//   {"t":5.0,"pause":true}        the application is paused (false: resumed)
//   {"t":5.0,"focus":false}       the window lost the focus (the game pauses; true: got it back)
//   {"t":6.0,"stick":[x,y]}       the joystick is deflected (pointer down on the first deflection)
//   {"t":7.0,"release":true}      the joystick is let go (pointer up)
//   {"t":8.0,"press":"Canvas/StorePanel/Container/CloseButton"}  the button at that scene path
//                                 is pressed
//   {"t":8.0,"button":"CloseButton"}  the first shown button of that name that takes it is pressed
//   {"t":9.0,"quit":true}         the application is closed: the run ends there
// Blank lines are skipped. Times never go backwards; inputs of the same time apply in file order,
// before the step that starts at that time.
class InputTimeline {
public:
    // The longest scene path a press may name.
    static constexpr size_t kMaxPath = 1024;

    // Reads a file; on a problem returns false with "FILE:LINE: what is wrong".
    bool Load(const std::string& path, std::string& error);
    // Parses text (the file name is only used in messages); a refused text leaves no inputs.
    bool Parse(const std::string& text, const std::string& fileName, std::string& error);

    // Events due at or before time t that have not been taken yet, in order.
    template <typename F>
    void TakeDue(double t, F&& apply) {
        while (next < events.size() && events[next].t <= t + 1e-9)
            apply(events[next++]);
    }
    const std::vector<InputEvent>& Events() const { return events; }
    // The first line of a recording, when the file has one.
    const std::optional<RecordingHeader>& Header() const { return header; }

private:
    bool Read(const std::string& text, const std::string& fileName, std::string& error);

    std::vector<InputEvent> events;
    std::optional<RecordingHeader> header;
    size_t next = 0;
};
