#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// One key of a curve: the value at a time, and the slopes with which the curve arrives at the key
// (inTangent) and leaves it (outTangent), in value units per time unit.
struct CurveKey {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    bool operator==(const CurveKey&) const = default;
};

// A keyed curve: cubic Hermite between neighbouring keys, the end keys' values held before the
// first key and after the last. An empty curve is 0 everywhere.
class Curve {
public:
    Curve() = default;
    // Keys are kept sorted by time (stable for equal times).
    explicit Curve(std::vector<CurveKey> keys);

    // A polyline through (time, value) points: every tangent is the slope of its segment, so the
    // curve is straight between points. An end key takes the slope of its only segment.
    static Curve Linear(std::initializer_list<std::pair<float, float>> points);
    static Curve Linear(const std::vector<std::pair<float, float>>& points);
    static Curve Constant(float value);

    float Evaluate(float time) const;

    void AddKey(const CurveKey& key);
    const std::vector<CurveKey>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }
    // Time of the first and of the last key; 0 for an empty curve.
    float FirstTime() const;
    float LastTime() const;

private:
    std::vector<CurveKey> keys;
};

}  // namespace engine
