#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

// A bar with a value between a minimum and a maximum.
class Slider : public Component {
public:
    bool interactable = true;
    // Raised with the new value whenever SetValue (or a bound change) changes it.
    Event<float> onValueChanged;

    float minValue() const { return minimum; }
    float maxValue() const { return maximum; }
    float value() const { return current; }
    bool wholeNumbers() const { return whole; }

    // Both re-clamp the value (and report it when that changes it). A maximum below the
    // minimum is raised to the minimum.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);
    // Clamped to [min, max] (rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);

    float minimum = 0.f;
    float maximum = 1.f;
    float current = 0.f;
    bool whole = false;
};

}  // namespace engine
