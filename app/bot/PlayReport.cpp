/*
 * Gathers what happens during a play run and writes it out as JSON and as an SVG chart. Observe is
 * handed the player's record time after time and compares it with the values kept from the last
 * look; differences become events, flows per minute and timeline points. The first look at a
 * record only sets the baseline, so progress it already holds is not reported as new. Battles, the
 * tutorial, censuses, log lines and the save check arrive through calls of their own. Write
 * produces both outputs from the gathered state, which ToJson and ToSvg only read.
 */
#include "app/bot/PlayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/frame/MutantType.h"
#include "game/frame/PropertyType.h"
#include "game/frame/ResourceType.h"
#include "game/frame/RoomState.h"
#include "game/frame/RoomType.h"
#include "game/progress/PlayerData.h"

namespace {

// Caps the messages kept, not the counts: warnings and errors past the twentieth are still
// counted.
constexpr size_t kMaxLogMessages = 20;

double Round(double v, double scale = 1000.0) {
    // Adding 0.0 turns a negative zero into a plain one: -0.0001 rounds to -0.0 and would
    // otherwise be printed with its sign. The default scale keeps three decimals.
    return std::round(v * scale) / scale + 0.0;
}

std::string Escape(const std::string& s) {
    std::string out;
    // Each source character is looked at once, so the ampersand of a replacement is not escaped
    // again.
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Num(double v) {
    char buffer[32];
    // snprintf cuts off what does not fit, so a huge value cannot run past the buffer.
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

}  // namespace

// Stores the new value under its key and tells whether it differs from the last one, which it
// hands back in `previous`. A key not seen before is compared with `initial`: a mutant first met
// at level 3 with initial 1 counts as changed from 1. The value is stored in either case, so
// calling this is what moves the baseline on.
bool PlayReport::Changed(std::vector<Tracked>& list, int32_t key, int32_t value, int32_t initial,
                         int32_t& previous) {
    for (Tracked& entry : list) {
        if (entry.key == key) {
            previous = entry.value;
            entry.value = value;
            return previous != value;
        }
    }
    list.push_back({key, value});
    previous = initial;
    return value != initial;
}

void PlayReport::Add(double t, std::string kind, std::string name, int32_t value) {
    // Times are rounded to the millisecond here, so ToJson can write them as they are.
    events.push_back({Round(t), std::move(kind), std::move(name), value});
}

PlayReport::Minute& PlayReport::MinuteAt(double t) {
    // At 125 s the index is 2. Skipped minutes are filled in with zero flows, so that the index
    // stays equal to the minute. The reference returned holds only until a later call makes the
    // list grow.
    const size_t index = t > 0 ? static_cast<size_t>(t / 60.0) : 0;
    if (minutes.size() <= index)
        minutes.resize(index + 1);
    return minutes[index];
}

void PlayReport::Flows(double t, const PlayerData& data) {
    for (const auto& item : data.Inventory.inventoryItems) {
        const int32_t key = static_cast<int32_t>(item->ResourceType);
        int32_t total = 0;
        int32_t count = 0;
        // Both calls are made before the test below, so that totals and counts are updated even
        // when the item is then skipped.
        const bool totalMoved = Changed(totals, key, item->Total, 0, total);
        const bool countMoved = Changed(counts, key, item->Count, 0, count);
        // On the first look the stock in the record is a starting point, not income.
        if (!started || (!totalMoved && !countMoved))
            continue;
        // Total is taken as what was ever gained and Count as what is held. If Total goes from 100
        // to 150 while Count falls from 40 to 30, 50 were earned and 50 + 10 = 60 spent. The
        // 64-bit casts keep the differences from overflowing.
        const int64_t earned = int64_t(item->Total) - total;
        const int64_t spent = earned - (int64_t(item->Count) - count);
        Minute& minute = MinuteAt(t);
        // Money has its own flow; any other resource type is added to the DNA one.
        Flow& flow = item->ResourceType == ResourceType::Money ? minute.money : minute.dna;
        // Negative differences are dropped, so the sums per minute never go down.
        if (earned > 0)
            flow.earned += earned;
        if (spent > 0)
            flow.spent += spent;
    }
}

void PlayReport::Observe(double t, const PlayerData* data) {
    // Noted even without a record, so the end time in the report covers the whole run.
    lastT = t;
    if (!data)
        return;
    // Records are told apart by address. On a change the tracked values are dropped, while events,
    // minutes and points gathered so far are kept.
    if (data != seenData) {
        // A new record (the first, or one loaded in place of another) is a new starting point.
        seenData = data;
        started = false;
        for (auto* list :
             {&rooms, &parts, &minions, &mutants, &mutantLevels, &properties, &totals, &counts})
            list->clear();
    }
    // Has to be read before `started` is set at the end. Flows goes by `started` itself, so it
    // skips the same first look.
    const bool first = !started;
    Flows(t, *data);
    if (first) {
        heroLevel = data->HeroData.Level;
        // Makes the first look at a record give a timeline point at once.
        nextPoint = t;
    }
    // A jump from level 3 to 5 gives two events, for 4 and for 5, at the same time. On the first
    // look the levels are equal and the loop does not run.
    for (int32_t level = heroLevel + 1; level <= data->HeroData.Level; ++level)
        Add(t, "heroLevel", "", level);
    heroLevel = data->HeroData.Level;

    int32_t previous = 0;
    for (const auto& room : data->Rooms.roomDatas) {
        const int32_t type = static_cast<int32_t>(room->Type);
        // Changed has to stand first in the condition. Behind `!first` it would be skipped on the
        // first look, no baseline would be stored, and rooms unlocked long ago would be reported
        // on the second look.
        if (Changed(rooms, type, static_cast<int32_t>(room->RoomState), 0, previous) && !first &&
            room->RoomState == RoomState::Unlocked)
            Add(t, "room", ToString(room->Type), 0);
        for (const auto& part : room->roomParts) {
            // Room type and part index share one key: type 2 with part 3 gives 2003. Keys stay
            // distinct as long as part indices are from 0 to 999.
            if (Changed(parts, type * 1000 + part->PartIndex, static_cast<int32_t>(part->PartState),
                        0, previous) &&
                !first && part->PartState == RoomState::Unlocked)
                Add(t, "part", ToString(room->Type), part->PartIndex);
        }
    }
    for (const auto& minion : data->MinionsData.minionDatas) {
        // Only a rise is an event; a fall is stored silently and becomes the value the next rise
        // is measured from.
        if (Changed(minions, static_cast<int32_t>(minion->RoomType), minion->MinionCount, 0,
                    previous) &&
            !first && minion->MinionCount > previous)
            Add(t, "minion", ToString(minion->RoomType), minion->MinionCount);
    }
    for (const auto& mutant : data->MutantsData.mutantDatas) {
        const int32_t type = static_cast<int32_t>(mutant->MutantType);
        // The flag is tracked as 0 or 1 and the level in a list of its own, so a mutant that
        // becomes available at a higher level gives both events.
        if (Changed(mutants, type, mutant->Avialable ? 1 : 0, 0, previous) && !first &&
            mutant->Avialable)
            Add(t, "mutant", ToString(mutant->MutantType), mutant->Level);
        if (Changed(mutantLevels, type, mutant->Level, 1, previous) && !first &&
            mutant->Level > previous)
            Add(t, "mutantLevel", ToString(mutant->MutantType), mutant->Level);
    }
    for (const auto& property : data->PlayerPropertiesValues.propertyValues) {
        // A property not seen before is measured against level 1, so one that turns up later at
        // level 1 gives no event.
        if (Changed(properties, static_cast<int32_t>(property->PropertyType), property->Level, 1,
                    previous) &&
            !first && property->Level > previous)
            Add(t, "upgrade", ToString(property->PropertyType), property->Level);
    }
    started = true;

    // Kept on every look, while the timeline takes only one at intervals. The final figures in the
    // report are therefore those of the last look, not of the last point.
    latest = {Round(t), data->HeroData.Level, data->HeroData.XP,
              data->Inventory.GetResourceCount(ResourceType::Money),
              data->Inventory.GetResourceCount(ResourceType::DNA)};
    observed = true;
    // The small tolerance takes a point on time when summed frame times fall just short of the
    // mark. Stepping nextPoint by the interval, not from t, keeps late frames from shifting the
    // points that follow.
    if (t + 1e-9 >= nextPoint) {
        nextPoint += kPointInterval;
        points.push_back(latest);
    }
}

void PlayReport::BattleEnded(double t, const std::string& result, int32_t level) {
    Add(t, "battle", result, level);
}

void PlayReport::TutorialCompleted(double t) {
    Add(t, "tutorial", "completed", 0);
}

void PlayReport::AddCensus(Census census) {
    censuses.push_back(std::move(census));
}

void PlayReport::CountLog(bool error, const std::string& message) {
    // The conditional picks which counter is raised.
    ++(error ? errors : warnings);
    if (logMessages.size() < kMaxLogMessages)
        logMessages.push_back((error ? "error: " : "warning: ") + message);
}

void PlayReport::SetSaveCheck(size_t bytes, bool readsBack, std::vector<std::string> problems) {
    // Without this flag ToJson leaves the "save" entry out, so a run without the check differs
    // from one whose check found no problems.
    saveChecked = true;
    saveBytes = bytes;
    saveReadsBack = readsBack;
    saveProblems = std::move(problems);
}

// Events are kept in the order they were added, so the first match is the earliest recorded. An
// empty name matches any name, and -1 means there was no such event.
double PlayReport::FirstTime(const std::string& kind, const std::string& name) const {
    for (const Event& e : events) {
        if (e.kind == kind && (name.empty() || e.name == name))
            return e.t;
    }
    return -1.0;
}

int PlayReport::Count(const std::string& kind, const std::string& name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
        return e.kind == kind && (name.empty() || e.name == name);
    }));
}

nlohmann::ordered_json PlayReport::ToJson() const {
    using json = nlohmann::ordered_json;
    // The ordered kind of JSON object writes its keys in the order they are added here.
    json j;
    j["seed"] = runSeed;
    j["seconds"] = Round(runSeconds);
    j["end"] = Round(lastT);
    // Made an array outright, since a default value would be written as null when there are no
    // events.
    json list = json::array();
    for (const Event& e : events) {
        json item;
        item["t"] = e.t;
        item["event"] = e.kind;
        // The event's general name and value get keys that suit its kind. A kind not listed, such
        // as "tutorial", is written with its time and kind alone.
        if (e.kind == "heroLevel") {
            item["level"] = e.value;
        } else if (e.kind == "room") {
            item["room"] = e.name;
        } else if (e.kind == "part") {
            item["room"] = e.name;
            item["part"] = e.value;
        } else if (e.kind == "minion") {
            item["room"] = e.name;
            item["count"] = e.value;
        } else if (e.kind == "battle") {
            item["result"] = e.name;
            item["level"] = e.value;
        } else if (e.kind == "mutant" || e.kind == "mutantLevel") {
            item["mutant"] = e.name;
            item["level"] = e.value;
        } else if (e.kind == "upgrade") {
            item["property"] = e.name;
            item["level"] = e.value;
        }
        list.push_back(std::move(item));
    }
    j["events"] = std::move(list);

    json perMinute = json::array();
    Minute sum;
    for (size_t i = 0; i < minutes.size(); ++i) {
        const Minute& m = minutes[i];
        // The library turns a braced list into an object when each element is a pair starting with
        // a string, and into an array otherwise. That makes these entries objects and the timeline
        // rows further down plain arrays.
        perMinute.push_back({{"minute", i},
                             {"Money", {{"earned", m.money.earned}, {"spent", m.money.spent}}},
                             {"DNA", {{"earned", m.dna.earned}, {"spent", m.dna.spent}}}});
        sum.money.earned += m.money.earned;
        sum.money.spent += m.money.spent;
        sum.dna.earned += m.dna.earned;
        sum.dna.spent += m.dna.spent;
    }
    j["perMinute"] = std::move(perMinute);
    j["totals"] = {{"Money", {{"earned", sum.money.earned}, {"spent", sum.money.spent}}},
                   {"DNA", {{"earned", sum.dna.earned}, {"spent", sum.dna.spent}}}};
    // Before any record has been seen there are no final figures, and the entry is left out.
    if (observed) {
        const Point& last = latest;
        j["final"] = {{"t", last.t},
                      {"level", last.level},
                      {"xp", last.xp},
                      {"Money", last.money},
                      {"DNA", last.dna}};
    }

    json timeline = json::array();
    for (const Point& p : points)
        timeline.push_back({p.t, p.level, p.xp, p.money, p.dna});
    // Names the columns of the rows; their order has to match the one in which the points are
    // pushed above.
    j["timelineColumns"] = {"t", "level", "xp", "Money", "DNA"};
    j["timeline"] = std::move(timeline);

    json health = json::array();
    for (const Census& c : censuses) {
        // An object from the start, so a census without pools is written as {} and not as null.
        // Pools of the same name would share one entry, the last one staying.
        json pools = json::object();
        for (const PoolSize& p : c.pools)
            pools[p.name] = p.size;
        health.push_back({{"t", Round(c.t)},
                          {"residentKiB", c.residentKiB},
                          {"objects", c.objects},
                          {"pools", std::move(pools)}});
    }
    j["health"] = std::move(health);
    j["log"] = {{"warnings", warnings}, {"errors", errors}, {"messages", logMessages}};
    if (saveChecked) {
        j["save"] = {
            {"bytes", saveBytes}, {"readsBack", saveReadsBack}, {"problems", saveProblems}};
    }
    return j;
}

std::string PlayReport::ToSvg() const {
    constexpr double kWidth = 1000, kLeft = 70, kRight = 30, kTop = 40;
    constexpr double kPanel = 150, kGap = 40;
    const double plotWidth = kWidth - kLeft - kRight;
    // At least a minute, so the scale below never divides by zero. Marks and points lie on the
    // same axis in all panels.
    const double end = std::max({lastT, runSeconds, 60.0});
    // Three panels of 150 and two gaps of 40 under a top margin of 40, plus 60 for axis and
    // legend, make 630. The count of three also stands in the loop and in the axis position, so a
    // further series needs all of them changed.
    const double height = kTop + 3 * kPanel + 2 * kGap + 60;
    // The plot is 900 wide: with an end of 600 s, 300 s lies at 70 + 450 = 520. The clamp keeps
    // times outside the range on the panel's edge.
    auto x = [&](double t) { return kLeft + plotWidth * std::clamp(t / end, 0.0, 1.0); };

    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << height << "\" viewBox=\"0 0 " << kWidth << " " << height
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"15\">helixlab play, seed " << runSeed
        << ", " << Num(end / 60.0) << " min of game time</text>\n";

    // A plain function pointer is enough for `value`, as the lambdas below capture nothing.
    struct Series {
        const char* title;
        const char* colour;
        int (*value)(const Point&);
    };
    const Series series[] = {
        {"hero level", "#7b3fc4", [](const Point& p) { return int(p.level); }},
        {"money held", "#d08a00", [](const Point& p) { return int(p.money); }},
        {"DNA held", "#1c8f5a", [](const Point& p) { return int(p.dna); }},
    };
    for (int s = 0; s < 3; ++s) {
        const double top = kTop + s * (kPanel + kGap);
        const double bottom = top + kPanel;
        // Starting at 1 keeps the division for the curve valid when all values are 0 or there are
        // no points.
        int high = 1;
        for (const Point& p : points)
            high = std::max(high, series[s].value(p));
        svg << "<g class=\"panel\">\n"
            << "<text x=\"" << kLeft << "\" y=\"" << Num(top - 6) << "\" font-weight=\"bold\">"
            << series[s].title << "</text>\n"
            << "<rect x=\"" << kLeft << "\" y=\"" << top << "\" width=\"" << plotWidth
            << "\" height=\"" << kPanel << "\" fill=\"none\" stroke=\"#999\"/>\n"
            << "<text x=\"" << Num(kLeft - 6) << "\" y=\"" << Num(top + 10)
            << "\" text-anchor=\"end\">" << high << "</text>\n"
            << "<text x=\"" << Num(kLeft - 6) << "\" y=\"" << Num(bottom)
            << "\" text-anchor=\"end\">0</text>\n";
        // Unlocks, hires and battles as marks across the panel.
        for (const Event& e : events) {
            // Kinds that get no colour, such as "upgrade" or "mutant", are not drawn.
            const char* colour = nullptr;
            if (e.kind == "room")
                colour = "#2a6fdb";
            else if (e.kind == "part")
                colour = "#9bbcf0";
            else if (e.kind == "minion")
                colour = "#c0399b";
            else if (e.kind == "battle")
                colour = e.name == "Won" ? "#2e9e3e" : "#d23a2a";
            else if (e.kind == "heroLevel")
                colour = "#7b3fc4";
            if (!colour)
                continue;
            // Rooms and minions get thicker, solid lines, so that they stand out among the dashed
            // marks.
            const bool strong = e.kind == "room" || e.kind == "minion";
            svg << "<line x1=\"" << Num(x(e.t)) << "\" y1=\"" << top << "\" x2=\"" << Num(x(e.t))
                << "\" y2=\"" << bottom << "\" stroke=\"" << colour << "\" stroke-width=\""
                << (strong ? "1.5" : "0.8") << "\" stroke-dasharray=\"" << (strong ? "none" : "3,3")
                << "\"><title>" << Escape(e.kind) << " " << Escape(e.name) << " " << e.value
                << " at " << Num(e.t) << " s</title></line>\n";
            // The room's name is written in the top panel only; the line itself runs through all
            // three.
            if (s == 0 && e.kind == "room") {
                svg << "<text x=\"" << Num(x(e.t) + 2) << "\" y=\"" << Num(top + 12) << "\" fill=\""
                    << colour << "\">" << Escape(e.name) << "</text>\n";
            }
        }
        if (!points.empty()) {
            svg << "<polyline fill=\"none\" stroke=\"" << series[s].colour
                << "\" stroke-width=\"2\" points=\"";
            for (const Point& p : points) {
                // SVG's y grows downwards, so the height is taken off the bottom edge: 50 of a
                // high of 200 lies 37.5 above it, and the highest value touches the top.
                const double y = bottom - kPanel * series[s].value(p) / double(high);
                svg << Num(x(p.t)) << "," << Num(y) << " ";
            }
            svg << "\"/>\n";
        }
        svg << "</g>\n";
    }
    // The time axis, in minutes.
    const double axis = kTop + 3 * kPanel + 2 * kGap + 16;
    const int minutesTotal = static_cast<int>(end / 60.0);
    // Thins the labels out on long runs: 60 minutes give one every 5, while anything under 24
    // minutes is labelled each minute. The lower bound of 1 also keeps the loop moving.
    const int step = std::max(1, minutesTotal / 12);
    for (int m = 0; m <= minutesTotal; m += step) {
        svg << "<text x=\"" << Num(x(m * 60.0)) << "\" y=\"" << Num(axis)
            << "\" text-anchor=\"middle\">" << m << " min</text>\n";
    }
    svg << "<text x=\"" << kLeft << "\" y=\"" << Num(axis + 22)
        << "\">marks: room (blue), part (light blue), minion (magenta), hero level (purple, "
           "dashed), battle won (green) / lost (red)</text>\n"
        << "</svg>\n";
    return svg.str();
}

std::string PlayReport::SvgPath(const std::string& path) {
    // A dot counts as the start of an extension only after the last slash: "out/run.json" gives
    // "out/run.svg", but "run.1/out" gives "run.1/out.svg".
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot) + ".svg";
    return path + ".svg";
}

bool PlayReport::Write(const std::string& path, std::string& error) const {
    {
        // The enclosing block closes the JSON before the chart is begun. Opening truncates, so an
        // earlier report at this path is replaced.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << ToJson().dump(1) << "\n";
        // A failed open shows up here too, because writing to a stream that did not open leaves it
        // in a failed state.
        if (!out) {
            error = "cannot write " + path;
            return false;
        }
    }
    const std::string svgPath = SvgPath(path);
    std::ofstream out(svgPath, std::ios::binary | std::ios::trunc);
    out << ToSvg();
    // When the chart fails, the result is false although the JSON has already been written; the
    // error names the path concerned.
    if (!out) {
        error = "cannot write " + svgPath;
        return false;
    }
    return true;
}
