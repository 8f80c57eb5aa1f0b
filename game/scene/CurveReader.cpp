/*
 * Turns a JSON curve into an engine::Curve, from either plain points or keys with tangents. Read
 * picks the form, collects the entries in order and checks each time against the one before, so
 * the Curve is built from a non-empty, strictly increasing list. ReadTime and ReadKey handle
 * single values and throw at the offending node.
 */
#include "game/scene/CurveReader.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"

using engine::JsonReader;

namespace {

// Curve key times beyond this are not levels or seconds of any sensible game.
constexpr double MaxCurveTime = 100000.0;

// The range is tested on the double, before narrowing; exactly 100000 still passes.
float ReadTime(const JsonReader& node) {
    double time = node.Double();
    if (std::fabs(time) > MaxCurveTime)
        node.Fail("key time out of range");
    return float(time);
}

engine::CurveKey ReadKey(const JsonReader& key) {
    if (key.IsArray()) {
        std::size_t n = key.Size();
        // Three elements are refused, since an inTangent must come with an outTangent. With two,
        // both tangents stay 0.
        if (n != 2 && n != 4)
            key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
        engine::CurveKey k{ReadTime(key.At(0)), key.At(1).Float(), 0.f, 0.f};
        if (n == 4) {
            k.inTangent = key.At(2).Float();
            k.outTangent = key.At(3).Float();
        }
        return k;
    }
    if (!key.IsObject())
        key.Fail("expected a key [time, value, inTangent, outTangent]");
    key.ExpectOnly({"time", "value", "inTangent", "outTangent"});
    return engine::CurveKey{ReadTime(key["time"]), key["value"].Float(),
                            key.Float("inTangent", 0.f), key.Float("outTangent", 0.f)};
}

}  // namespace

engine::Curve CurveReader::Read(const JsonReader& node) {
    if (!node.IsObject())
        node.Fail("expected a curve {\"linear\": [...]} or {\"keys\": [...]}");
    node.ExpectOnly({"linear", "keys"});
    bool linear = node.Has("linear");
    // Equal flags mean that both forms are present or neither is.
    if (linear == node.Has("keys"))
        node.Fail("a curve has either \"linear\" or \"keys\"");
    if (linear) {
        JsonReader points = node["linear"];
        std::vector<std::pair<float, float>> list;
        for (std::size_t i = 0; i < points.Size(); ++i) {
            JsonReader point = points.At(i);
            point.ExpectArray();
            if (point.Size() != 2)
                point.Fail("expected [time, value]");
            list.emplace_back(ReadTime(point.At(0)), point.At(1).Float());
            // Compares the narrowed floats, so 1.0 and 1.00000001 count as equal and are refused,
            // as are plain duplicates.
            if (i > 0 && !(list[i].first > list[i - 1].first))
                point.At(0).Fail("key times must increase");
        }
        if (list.empty())
            points.Fail("a curve needs at least one key");
        return engine::Curve::Linear(list);
    }
    JsonReader keys = node["keys"];
    std::vector<engine::CurveKey> list;
    for (std::size_t i = 0; i < keys.Size(); ++i) {
        JsonReader key = keys.At(i);
        list.push_back(ReadKey(key));
        // The error points at the time itself, which is element 0 in the array form and "time" in
        // the object form.
        if (i > 0 && !(list[i].time > list[i - 1].time)) {
            (key.IsArray() ? key.At(0) : key["time"]).Fail("key times must increase");
        }
    }
    if (list.empty())
        keys.Fail("a curve needs at least one key");
    return engine::Curve(std::move(list));
}
