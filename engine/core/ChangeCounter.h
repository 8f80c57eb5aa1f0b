#pragma once

#include <cstdint>

namespace engine {

// Counts the changes of something many readers keep copies of, so that a reader can tell
// whether its copies may be stale without looking at them: it keeps the Value() it saw when it
// made them, and while Value() still equals it nothing changed since.
//
// The one rule for every such count: it only grows, and it is never reset, neither with the
// statics (Statics::ResetAll) nor with a scene, so a value kept from before a reset can never
// look current again.
class ChangeCounter {
public:
    void Changed() { ++count; }
    uint64_t Value() const { return count; }

private:
    uint64_t count = 0;
};

}  // namespace engine
