#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class PlayerData;

// What a run of play achieved and when: hero levels, rooms and parts unlocked, minions hired,
// mutants recruited and levelled, hero upgrades, battles won and lost; the money and DNA
// earned and spent in every minute; the hero's level and holdings over time; and the health of
// the run (resident memory, pool sizes, log warnings and errors, the final save read back).
// It watches the player record once per frame and only reads it.
class PlayReport {
public:
    // One thing that happened, at game time t.
    struct Event {
        double t = 0;
        std::string kind;   // heroLevel, room, part, minion, battle, mutant, mutantLevel, upgrade,
                            // tutorial
        std::string name;   // the room, mutant kind, property or battle result
        int32_t value = 0;  // the level, part index or count reached
    };
    struct Flow {
        int64_t earned = 0;
        int64_t spent = 0;
    };
    struct Minute {
        Flow money;
        Flow dna;
    };
    // The hero at one moment (the chart's data).
    struct Point {
        double t = 0;
        int32_t level = 1;
        int32_t xp = 0;
        int32_t money = 0;
        int32_t dna = 0;
    };
    struct PoolSize {
        std::string name;
        int size = 0;
    };
    // The run's resources at one moment.
    struct Census {
        double t = 0;
        long residentKiB = 0;
        int objects = 0;
        std::vector<PoolSize> pools;
    };

    // Seconds between chart points.
    static constexpr double kPointInterval = 5.0;

    // Reads the record at game time t (none: nothing is known yet). The first record seen is
    // the starting point: what it already holds is not reported as happening in this run.
    void Observe(double t, const PlayerData* data);
    // A fight ended with that result ("Won" or "Lost") in battle level `level`.
    void BattleEnded(double t, const std::string& result, int32_t level);
    // The tutorial was found completed.
    void TutorialCompleted(double t);
    void AddCensus(Census census);
    void CountLog(bool error, const std::string& message);
    // The document stored at the end, and whether it read back to the same text.
    void SetSaveCheck(size_t bytes, bool readsBack, std::vector<std::string> problems);
    void SetRun(uint32_t seed, double seconds) {
        runSeed = seed;
        runSeconds = seconds;
    }

    const std::vector<Event>& Events() const { return events; }
    const std::vector<Minute>& Minutes() const { return minutes; }
    const std::vector<Point>& Points() const { return points; }
    const std::vector<Census>& Censuses() const { return censuses; }
    // Time of the first event of that kind (and name, when given); negative when none.
    double FirstTime(const std::string& kind, const std::string& name = {}) const;
    int Count(const std::string& kind, const std::string& name = {}) const;

    nlohmann::ordered_json ToJson() const;
    std::string ToSvg() const;
    // Writes the JSON to `path` and the chart next to it (the same name ending in .svg).
    bool Write(const std::string& path, std::string& error) const;
    // `path` with its extension replaced by .svg (or .svg appended).
    static std::string SvgPath(const std::string& path);

private:
    struct Tracked {
        int32_t key = 0;
        int32_t value = 0;
    };
    // The last value seen under `key`; reports a change (or a new key differing from `initial`).
    bool Changed(std::vector<Tracked>& list, int32_t key, int32_t value, int32_t initial,
                 int32_t& previous);
    void Add(double t, std::string kind, std::string name, int32_t value);
    void Flows(double t, const PlayerData& data);
    Minute& MinuteAt(double t);

    std::vector<Event> events;
    std::vector<Minute> minutes;
    std::vector<Point> points;
    // The record at the latest frame observed: the run's final state, also when it changed
    // after the last chart point.
    Point latest;
    bool observed = false;
    std::vector<Census> censuses;
    std::vector<Tracked> rooms, parts, minions, mutants, mutantLevels, properties, totals, counts;
    const PlayerData* seenData = nullptr;
    bool started = false;
    int32_t heroLevel = 1;
    double nextPoint = 0;
    double lastT = 0;
    int warnings = 0;
    int errors = 0;
    std::vector<std::string> logMessages;
    bool saveChecked = false;
    size_t saveBytes = 0;
    bool saveReadsBack = false;
    std::vector<std::string> saveProblems;
    uint32_t runSeed = 0;
    double runSeconds = 0;
};
