#pragma once

#include "engine/math/Curve.h"

namespace engine {
class JsonReader;
}

// Reads a curve written in content:
//   {"linear": [[time, value], ...]}                 a polyline through the points, or
//   {"keys": [[time, value, inTangent, outTangent], ...]}
//   {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}   (tangents default to 0).
// Key times must increase and lie within +-100000; a curve needs at least one key. Problems
// throw engine::JsonError naming the file and the path of the offending value.
class CurveReader {
public:
    static engine::Curve Read(const engine::JsonReader& node);
};
