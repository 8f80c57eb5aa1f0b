#pragma once

// A zone that requires a hero level; the hub groups them to decide which labels to show.
class IEventTrigger {
public:
    virtual ~IEventTrigger() = default;
    virtual int TargetLevel() const = 0;
};
