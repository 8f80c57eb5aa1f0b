/*
 * Turns a configuration document into a GameStorage: readers that refuse unknown members fill a
 * local result, and each value is checked as soon as it is read. Property sets are tested one at a
 * time for duplicates and for usable samples, while the search for missing types and the Level
 * curve's own check wait until the whole list is in. The caller's storage is replaced only in the
 * last step, so an error thrown on the way leaves it as it was.
 */
#include "game/frame/GameStorageLoader.h"

#include "game/frame/EnumJson.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "game/frame/GameStorage.h"

using engine::JsonError;
using engine::JsonReader;

namespace {

// Curve key times beyond this are not levels of any sensible game.
constexpr double MaxCurveTime = 100000.0;

// The first three components are required; a colour without "a" is opaque.
glm::vec4 ReadColor(const JsonReader& node) {
    node.ExpectObject();
    node.ExpectOnly({"r", "g", "b", "a"});
    glm::vec4 c{node["r"].Float(), node["g"].Float(), node["b"].Float(), node.Float("a", 1.f)};
    for (int i = 0; i < 4; ++i) {
        if (c[i] < 0.f || c[i] > 1.f)
            node.Fail("colour components must lie within 0..1");
    }
    return c;
}

// Takes the time as a double, so the range is judged before narrowing to float. The limit also
// bounds the level-by-level loops below, which run up to a curve's last key: at most 100000 steps.
void CheckTime(const JsonReader& node, double time) {
    if (std::fabs(time) > MaxCurveTime)
        node.Fail("key time out of range");
}

// {"linear": [[time, value], ...]} for a polyline, or
// {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]} for a shaped curve.
engine::Curve ReadCurve(const JsonReader& node) {
    node.ExpectObject();
    node.ExpectOnly({"linear", "keys"});
    bool linear = node.Has("linear");
    // Equal flags mean that both forms are present or that neither is. Both cases are refused, so
    // the else branch below can rely on "keys" being there.
    if (linear == node.Has("keys"))
        node.Fail("a curve has either \"linear\" or \"keys\"");
    engine::Curve curve;
    if (linear) {
        JsonReader points = node["linear"];
        std::vector<std::pair<float, float>> list;
        for (std::size_t i = 0; i < points.Size(); ++i) {
            JsonReader point = points.At(i);
            if (point.Size() != 2)
                point.Fail("expected [time, value]");
            CheckTime(point.At(0), point.At(0).Double());
            list.emplace_back(point.At(0).Float(), point.At(1).Float());
            // Compared as floats, the form the curve is built from: times 1 and 1.00000001 differ
            // in the document but both become 1 here, and are refused as not increasing.
            if (i > 0 && !(list[i].first > list[i - 1].first)) {
                point.At(0).Fail("key times must increase");
            }
        }
        if (list.empty())
            points.Fail("a curve needs at least one key");
        curve = engine::Curve::Linear(list);
    } else {
        JsonReader keys = node["keys"];
        std::vector<engine::CurveKey> list;
        for (std::size_t i = 0; i < keys.Size(); ++i) {
            JsonReader key = keys.At(i);
            key.ExpectObject();
            key.ExpectOnly({"time", "value", "inTangent", "outTangent"});
            CheckTime(key["time"], key["time"].Double());
            // A key that leaves out its tangents gets 0 for both, so the curve is flat at that
            // key.
            list.push_back(engine::CurveKey{key["time"].Float(), key["value"].Float(),
                                            key.Float("inTangent", 0.f),
                                            key.Float("outTangent", 0.f)});
            if (i > 0 && !(list[i].time > list[i - 1].time)) {
                key["time"].Fail("key times must increase");
            }
        }
        if (list.empty())
            keys.Fail("a curve needs at least one key");
        curve = engine::Curve(std::move(list));
    }
    return curve;
}

PropertySet ReadPropertySet(const JsonReader& node) {
    node.ExpectObject();
    node.ExpectOnly({"PlayerPropertyType", "PropertyIcon", "Title", "CaptionFormatString",
                     "BalanceCurve", "NeedResourceType", "PriceCurve"});
    PropertySet set;
    set.PlayerPropertyType = ReadEnum<PropertyType>(node["PlayerPropertyType"]);
    set.PropertyIcon = node.String("PropertyIcon", "");
    set.Title = node.String("Title", "");
    set.CaptionFormatString = node.String("CaptionFormatString", "");
    set.BalanceCurve = ReadCurve(node["BalanceCurve"]);
    if (auto resource = node.Find("NeedResourceType")) {
        set.NeedResourceType = ReadEnum<ResourceType>(*resource);
    }
    // Without a price the curve stays empty, which CheckPositive reads as nothing to check.
    if (auto price = node.Find("PriceCurve"))
        set.PriceCurve = ReadCurve(*price);
    return set;
}

// Values and prices are sampled at whole levels from 1 to the curves' ends (beyond, the ends
// hold): each must be above 0, a price at least 1 once truncated.
void CheckPositive(const PropertySet& set, const JsonReader& node) {
    // Both curves are walked to the later of their two ends. With a balance curve ending at 10 and
    // a price curve ending at 12.5, last is 12.5 and levels 1 to 13 are sampled.
    const float last = std::max(set.BalanceCurve.LastTime(),
                                set.PriceCurve.Empty() ? 1.f : set.PriceCurve.LastTime());
    const int64_t end = std::max<int64_t>(1, int64_t(std::ceil(double(last))));
    for (int64_t level = 1; level <= end; ++level) {
        // The Level curve holds XP requirements, sampled from level 2 on, so its value at level 1
        // does not matter here; CheckLevelCurve covers the rest. Its price, if it has one, is
        // still checked below.
        if (set.PlayerPropertyType != PropertyType::Level) {
            const float value = set.BalanceCurve.Evaluate(float(level));
            // Written as a negated comparison so that a NaN is refused too; value <= 0 would let
            // it through.
            if (!(value > 0.f)) {
                node["BalanceCurve"].Fail("the curve gives " + std::to_string(value) +
                                          " at level " + std::to_string(level) +
                                          "; every level needs a value above 0");
            }
        }
        if (!set.PriceCurve.Empty()) {
            // Tested after truncation: a curve value of 0.9 becomes a price of 0 and is refused,
            // while 1.7 passes as 1.
            const int32_t price = TruncateToInt(set.PriceCurve.Evaluate(float(level)));
            if (price < 1) {
                node["PriceCurve"].Fail("the curve gives a price of " + std::to_string(price) +
                                        " at level " + std::to_string(level) +
                                        "; every price is at least 1");
            }
        }
    }
}

}  // namespace

void GameStorageLoader::CheckLevelCurve(const engine::Curve& curve, std::string_view file,
                                        std::string_view path) {
    if (curve.Empty())
        throw JsonError(std::string(file), std::string(path), "no keys");
    // Rounding up takes in the first whole level at or past the last key: a curve ending at 20.5
    // is checked up to 21. The lower bound of 2 means that even a curve ending at 1 has one
    // requirement checked.
    const int64_t last = std::max<int64_t>(2, int64_t(std::ceil(double(curve.LastTime()))));
    for (int64_t time = 2; time <= last; ++time) {
        int32_t need = TruncateToInt(curve.Evaluate(float(time)));
        if (need < 1) {
            throw JsonError(std::string(file), std::string(path),
                            "the Level curve gives an XP requirement of " + std::to_string(need) +
                                " at level " + std::to_string(time) + " (the step from level " +
                                std::to_string(time - 1) +
                                "); every reachable level needs at least 1");
        }
    }
}

void GameStorageLoader::LoadFile(const std::filesystem::path& file, GameStorage& out) {
    nlohmann::ordered_json document = JsonReader::ParseFile(file);
    LoadJson(document, file.string(), out);
}

void GameStorageLoader::LoadJson(const nlohmann::ordered_json& document, std::string_view file,
                                 GameStorage& out) {
    JsonReader root(document, std::string(file));
    root.ExpectObject();
    root.ExpectOnly({"gameBaseParameters", "gameParameters"});

    // Starts from the class defaults, not from what the caller's storage holds, so a member left
    // out of the document goes back to its default on a reload.
    GameStorage result;
    if (auto base = root.Find("gameBaseParameters")) {
        base->ExpectObject();
        base->ExpectOnly({"timeToInteractUI", "reRateUsDelta", "secondReRateUsDelta",
                          "playerLevelToInterstitial"});
        GameBaseParameters& b = result.gameBaseParameters;
        b.timeToInteractUI = base->Float("timeToInteractUI", b.timeToInteractUI);
        b.reRateUsDelta = base->Int("reRateUsDelta", b.reRateUsDelta);
        b.secondReRateUsDelta = base->Int("secondReRateUsDelta", b.secondReRateUsDelta);
        b.playerLevelToInterstitial =
            base->Int("playerLevelToInterstitial", b.playerLevelToInterstitial);
    }

    // Members read with [] must exist, those read with Find may be absent: the base parameters and
    // the colours are optional, the balance and its sets are not.
    JsonReader parameters = root["gameParameters"];
    parameters.ExpectObject();
    parameters.ExpectOnly({"ColorWarrning", "ColorDamageDealt", "ColorPositive", "Balance"});
    GameParameters& p = result.gameParameters;
    if (auto c = parameters.Find("ColorWarrning"))
        p.ColorWarrning = ReadColor(*c);
    if (auto c = parameters.Find("ColorDamageDealt"))
        p.ColorDamageDealt = ReadColor(*c);
    if (auto c = parameters.Find("ColorPositive"))
        p.ColorPositive = ReadColor(*c);

    JsonReader balance = parameters["Balance"];
    balance.ExpectObject();
    balance.ExpectOnly({"playerPropertySets"});
    JsonReader sets = balance["playerPropertySets"];
    for (std::size_t i = 0; i < sets.Size(); ++i) {
        PropertySet set = ReadPropertySet(sets.At(i));
        // The lookup sees only the sets already added, so it must run before this one is appended.
        // A second set of a type would otherwise sit unused, since the first match wins.
        if (p.Balance.GetPropertySet(set.PlayerPropertyType)) {
            sets.At(i)["PlayerPropertyType"].Fail(std::string("a second property set for ") +
                                                  ToString(set.PlayerPropertyType));
        }
        CheckPositive(set, sets.At(i));
        p.Balance.playerPropertySets.push_back(std::move(set));
    }
    // The game samples every one of these; the first set of a type is the one used.
    for (PropertyType type : EnumValues<PropertyType>()) {
        const PropertySet* set = p.Balance.GetPropertySet(type);
        if (!set)
            sets.Fail(std::string("no property set for ") + ToString(type));
        if (type == PropertyType::Level) {
            // Each array element added exactly one set, in order, so the set's position in the
            // vector is also its index in the document, and the error path points at the right
            // element.
            std::size_t index = std::size_t(set - p.Balance.playerPropertySets.data());
            CheckLevelCurve(
                set->BalanceCurve, file,
                engine::JsonPathAppend(engine::JsonPathAppend(sets.Path(), index), "BalanceCurve"));
        }
    }

    // Keep the caller's link to the player storage.
    result.gameParameters.Balance.playerStorageSO = out.gameParameters.Balance.playerStorageSO;
    // The only write to the caller's storage, placed after every check that can throw.
    out = std::move(result);
}
