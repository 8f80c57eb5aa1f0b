#include "engine/math/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<CurveKey> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear(std::initializer_list<std::pair<float, float>> points) {
    return Linear(std::vector<std::pair<float, float>>(points));
}

Curve Curve::Linear(const std::vector<std::pair<float, float>>& input) {
    std::vector<std::pair<float, float>> points = input;
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CurveKey> keys;
    keys.reserve(points.size());
    auto slope = [&](size_t i) {  // slope of the segment from point i to point i + 1
        double dt = double(points[i + 1].first) - points[i].first;
        return dt > 0 ? float((double(points[i + 1].second) - points[i].second) / dt) : 0.f;
    };
    for (size_t i = 0; i < points.size(); ++i) {
        CurveKey key{points[i].first, points[i].second, 0.f, 0.f};
        bool hasPrev = i > 0;
        bool hasNext = i + 1 < points.size();
        if (hasPrev)
            key.inTangent = slope(i - 1);
        if (hasNext)
            key.outTangent = slope(i);
        if (!hasPrev)
            key.inTangent = key.outTangent;
        if (!hasNext)
            key.outTangent = key.inTangent;
        keys.push_back(key);
    }
    return Curve(std::move(keys));
}

Curve Curve::Constant(float value) {
    return Curve({CurveKey{0.f, value, 0.f, 0.f}});
}

void Curve::AddKey(const CurveKey& key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    keys.insert(at, key);
}

float Curve::FirstTime() const {
    return keys.empty() ? 0.f : keys.front().time;
}
float Curve::LastTime() const {
    return keys.empty() ? 0.f : keys.back().time;
}

float Curve::Evaluate(float time) const {
    if (keys.empty())
        return 0.f;
    if (!(time > keys.front().time))
        return keys.front().value;  // before the range, or NaN
    if (time >= keys.back().time)
        return keys.back().value;
    // The segment [k0, k1) holding time: k1 is the first key later than time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& k1 = *next;
    const CurveKey& k0 = *(next - 1);
    const double dt = double(k1.time) - k0.time;  // > 0: k0.time <= time < k1.time
    const double s = (double(time) - k0.time) / dt;
    const double dv = double(k1.value) - k0.value;
    // A segment whose tangents both equal its chord is a straight line; interpolate it directly
    // so that integral values on it (prices, XP steps) do not come out a hair below the integer.
    const float chord = float(dv / dt);
    if (k0.outTangent == chord && k1.inTangent == chord)
        return float(k0.value + s * dv);
    const double m0 = dt * k0.outTangent;
    const double m1 = dt * k1.inTangent;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    return float(h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1);
}

}  // namespace engine
