/*
 * Keeps a value within a range and tells listeners when it changes. The setters all end in Set,
 * which clamps first and stays silent if the result equals the current value. Changing a limit or
 * the whole-number flag sets the current value again to fit it to the new rule.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float value) const {
    if (std::isnan(value))
        value = minimum;
    float v = std::clamp(value, minimum, maximum);
    return whole ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    float next = Clamp(value);
    if (next == current)
        return;
    // Stored before the event, so a listener that reads the slider sees the new value.
    current = next;
    if (notify)
        onValueChanged.Invoke(current);
}

void Slider::SetMinValue(float value) {
    minimum = value;
    // Raises the maximum as well, since clamp needs ordered limits.
    if (maximum < minimum)
        maximum = minimum;
    Set(current, true);
}

void Slider::SetMaxValue(float value) {
    maximum = std::max(value, minimum);
    Set(current, true);
}

void Slider::SetWholeNumbers(bool value) {
    whole = value;
    Set(current, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    if (maximum - minimum <= 0.f)
        return 0.f;
    return (current - minimum) / (maximum - minimum);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minimum + (maximum - minimum) * fraction);
}

}  // namespace engine
