/*
 * Turns a PlayerData tree into compact JSON text and back, without building a tree of the whole
 * document in either direction. Writing reserves an estimated length, then walks the records in a
 * fixed order and puts each object's unknown members after its known ones. Reading drives a
 * JsonTextReader through nested Members calls, which hand each known member to a callback by its
 * slot, the member's position in a name list. Damage in a record becomes a note with its path and
 * leaves the default in place, while a fault in the text discards the result. The order of the
 * nine root members is shared by the writer, the reader, the damage bits, MemberName and
 * TakeMember, so it has to change in all of them together.
 */
#include "game/progress/PlayerDataJson.h"

#include <array>
#include <cstddef>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "game/progress/JsonTextReader.h"
#include "game/progress/JsonTextWriter.h"

using nlohmann::ordered_json;

namespace {

// Member names of the document.
namespace key {
// These strings are the stored format. With a changed spelling, a document written before would
// have its value kept as an unknown member and the known one noted as missing. They go out
// unescaped, so they must hold no quote, backslash or control character. Some, such as Level and
// Count, serve several records.
constexpr std::string_view HeroData = "<HeroData>k__BackingField";
constexpr std::string_view BattleZone = "<BattleZone>k__BackingField";
constexpr std::string_view Inventory = "<Inventory>k__BackingField";
constexpr std::string_view Rooms = "<Rooms>k__BackingField";
constexpr std::string_view MutantsData = "<MutantsData>k__BackingField";
constexpr std::string_view MinionsData = "<MinionsData>k__BackingField";
constexpr std::string_view PlayerPropertiesValues = "<PlayerPropertiesValues>k__BackingField";
constexpr std::string_view PlayerTutorial = "<PlayerTutorial>k__BackingField";
constexpr std::string_view GameSetting = "<GameSetting>k__BackingField";
constexpr std::string_view Level = "<Level>k__BackingField";
constexpr std::string_view XP = "<XP>k__BackingField";
constexpr std::string_view TotalLevel = "<TotalLevel>k__BackingField";
constexpr std::string_view WorldType = "<WorldType>k__BackingField";
constexpr std::string_view InventoryItems = "inventoryItems";
constexpr std::string_view ResourceType = "<ResourceType>k__BackingField";
constexpr std::string_view Count = "<Count>k__BackingField";
constexpr std::string_view Total = "<Total>k__BackingField";
constexpr std::string_view RoomDatas = "roomDatas";
constexpr std::string_view Type = "<Type>k__BackingField";
constexpr std::string_view RoomState = "<RoomState>k__BackingField";
constexpr std::string_view CollectedResources = "collectedResources";
constexpr std::string_view RoomParts = "roomParts";
constexpr std::string_view PartIndex = "<PartIndex>k__BackingField";
constexpr std::string_view PartState = "<PartState>k__BackingField";
constexpr std::string_view MutantDatas = "mutantDatas";
constexpr std::string_view MutantType = "<MutantType>k__BackingField";
constexpr std::string_view Avialable = "<Avialable>k__BackingField";
constexpr std::string_view MinionDatas = "minionDatas";
constexpr std::string_view RoomType = "<RoomType>k__BackingField";
constexpr std::string_view MinionCount = "<MinionCount>k__BackingField";
constexpr std::string_view MinionLevel = "<MinionLevel>k__BackingField";
constexpr std::string_view PropertyValues = "propertyValues";
constexpr std::string_view PropertyType = "<PropertyType>k__BackingField";
constexpr std::string_view PlayerTutorialSteps = "playerTutorialSteps";
constexpr std::string_view StepIndex = "<StepIndex>k__BackingField";
constexpr std::string_view Completed = "<Completed>k__BackingField";
constexpr std::string_view IsMusicOn = "<IsMusicOn>k__BackingField";
constexpr std::string_view IsSoundOn = "<IsSoundOn>k__BackingField";
constexpr std::string_view IsVibrationOn = "<IsVibrationOn>k__BackingField";
}  // namespace key

// Enumerations are stored as their numeric values, so renumbering an enumerator changes the
// meaning of documents already written.
template <typename E>
int32_t Int(E value) {
    return static_cast<int32_t>(value);
}

// Bytes a written entry of each kind takes at most (member names plus 11 per number).
constexpr std::size_t CollectedBytes = 90;
// Worked out for this entry with 11-character numbers: 43 for ResourceType, 36 each for Count and
// Total, with quotes and colons counted, then 2 braces, 2 inner commas and 1 comma before the
// entry make 120, which fits in 125.
constexpr std::size_t InventoryItemBytes = 125;
// Covers the room's own members and the empty brackets of its two lists; DocumentBytes adds the
// entries of those lists separately.
constexpr std::size_t RoomBytes = 170;
constexpr std::size_t RoomPartBytes = 120;
constexpr std::size_t MutantBytes = 150;
constexpr std::size_t MinionBytes = 160;
constexpr std::size_t PropertyBytes = 80;
constexpr std::size_t StepBytes = 75;
// The share of the document that does not grow with any list.
constexpr std::size_t RecordBytes = 900;

// An upper bound of the document's length, so that the text is allocated once.
std::size_t DocumentBytes(const PlayerData& data) {
    // The sum only sizes the writer's reservation. A text that outgrows it makes the string
    // allocate again and is not cut off, but a new member or list should still be counted here to
    // keep the single allocation.
    std::size_t bytes = RecordBytes;
    bytes += data.Inventory.inventoryItems.size() * InventoryItemBytes;
    for (const auto& room : data.Rooms.roomDatas) {
        bytes += RoomBytes + room->collectedResources.size() * CollectedBytes;
        // Parts carry collected resources of their own, so these are counted per part, apart from
        // those of the room.
        for (const auto& part : room->roomParts)
            bytes += RoomPartBytes + part->collectedResources.size() * CollectedBytes;
    }
    for (const auto& mutant : data.MutantsData.mutantDatas)
        bytes += MutantBytes + mutant->collectedResources.size() * CollectedBytes;
    for (const auto& minion : data.MinionsData.minionDatas)
        bytes += MinionBytes + minion->collectedResources.size() * CollectedBytes;
    bytes += data.PlayerPropertiesValues.propertyValues.size() * PropertyBytes;
    bytes += data.PlayerTutorial.playerTutorialSteps.size() * StepBytes;
    return bytes;
}

// Writes the collectedResources member shared by rooms, room parts, mutants and minions. An empty
// list is still written, as [], because the reader would note an absent member as missing.
void WriteCollected(JsonTextWriter& w, const CollectedResources& list) {
    w.Key(key::CollectedResources);
    w.BeginArray();
    for (const auto& c : list) {
        w.BeginObject();
        w.Key(key::ResourceType);
        w.Int(Int(c->ResourceType));
        w.Key(key::Count);
        w.Int(c->Count);
        // Has to come after the known members and before the closing brace: the kept text has no
        // comma at its start or end, and RawMembers puts in the one that parts it from Count.
        w.RawMembers(c->unknownMembers);
        w.EndObject();
    }
    w.EndArray();
}

// {"<listName>":[ ...entries... ]} under the record's member name.
template <typename Record, typename List, typename F>
void WriteListRecord(JsonTextWriter& w, std::string_view member, std::string_view listName,
                     const Record& record, const List& list, F writeEntry) {
    // The list sits inside an object of its own, not directly under the member name, which leaves
    // room beside it for the unknown members of the record.
    w.Key(member);
    w.BeginObject();
    w.Key(listName);
    w.BeginArray();
    for (const auto& entry : list) {
        w.BeginObject();
        // The braces of the entry are written here, so writeEntry adds only its known members. The
        // pointer is dereferenced without a test: a list must hold no null entries.
        writeEntry(*entry);
        w.RawMembers(entry->unknownMembers);
        w.EndObject();
    }
    w.EndArray();
    // These belong to the record around the list, unlike those written in the loop, which belong
    // to one entry.
    w.RawMembers(record.unknownMembers);
    w.EndObject();
}

// Within every object the members are written in the order of the reader's name lists. The reader
// accepts any order, but in this one it finds each name at the first place it tries.
void WriteDocument(JsonTextWriter& w, const PlayerData& data) {
    w.BeginObject();
    w.Key(key::HeroData);
    w.BeginObject();
    w.Key(key::Level);
    w.Int(data.HeroData.Level);
    w.Key(key::XP);
    w.Int(data.HeroData.XP);
    w.RawMembers(data.HeroData.unknownMembers);
    w.EndObject();

    w.Key(key::BattleZone);
    w.BeginObject();
    w.Key(key::Level);
    w.Int(data.BattleZone.Level);
    w.Key(key::TotalLevel);
    w.Int(data.BattleZone.TotalLevel);
    w.Key(key::WorldType);
    w.Int(Int(data.BattleZone.WorldType));
    w.RawMembers(data.BattleZone.unknownMembers);
    w.EndObject();

    WriteListRecord(w, key::Inventory, key::InventoryItems, data.Inventory,
                    data.Inventory.inventoryItems, [&](const InventoryItem& item) {
                        w.Key(key::ResourceType);
                        w.Int(Int(item.ResourceType));
                        w.Key(key::Count);
                        w.Int(item.Count);
                        w.Key(key::Total);
                        w.Int(item.Total);
                    });
    WriteListRecord(w, key::Rooms, key::RoomDatas, data.Rooms, data.Rooms.roomDatas,
                    [&](const RoomData& room) {
                        w.Key(key::Type);
                        w.Int(Int(room.Type));
                        w.Key(key::RoomState);
                        w.Int(Int(room.RoomState));
                        w.Key(key::Level);
                        w.Int(room.Level);
                        WriteCollected(w, room.collectedResources);
                        w.Key(key::RoomParts);
                        w.BeginArray();
                        // Written out by hand because roomParts is a plain array within the room,
                        // with no record object around it as WriteListRecord would make.
                        for (const auto& part : room.roomParts) {
                            w.BeginObject();
                            w.Key(key::PartIndex);
                            w.Int(part->PartIndex);
                            w.Key(key::PartState);
                            w.Int(Int(part->PartState));
                            WriteCollected(w, part->collectedResources);
                            w.RawMembers(part->unknownMembers);
                            w.EndObject();
                        }
                        w.EndArray();
                    });
    WriteListRecord(w, key::MutantsData, key::MutantDatas, data.MutantsData,
                    data.MutantsData.mutantDatas, [&](const MutantData& mutant) {
                        w.Key(key::MutantType);
                        w.Int(Int(mutant.MutantType));
                        w.Key(key::Avialable);
                        w.Bool(mutant.Avialable);
                        w.Key(key::Level);
                        w.Int(mutant.Level);
                        WriteCollected(w, mutant.collectedResources);
                    });
    WriteListRecord(w, key::MinionsData, key::MinionDatas, data.MinionsData,
                    data.MinionsData.minionDatas, [&](const MinionData& minion) {
                        w.Key(key::RoomType);
                        w.Int(Int(minion.RoomType));
                        w.Key(key::MinionCount);
                        w.Int(minion.MinionCount);
                        w.Key(key::MinionLevel);
                        w.Int(minion.MinionLevel);
                        WriteCollected(w, minion.collectedResources);
                    });
    WriteListRecord(w, key::PlayerPropertiesValues, key::PropertyValues,
                    data.PlayerPropertiesValues, data.PlayerPropertiesValues.propertyValues,
                    [&](const PropertyValue& value) {
                        w.Key(key::PropertyType);
                        w.Int(Int(value.PropertyType));
                        w.Key(key::Level);
                        w.Int(value.Level);
                    });
    WriteListRecord(w, key::PlayerTutorial, key::PlayerTutorialSteps, data.PlayerTutorial,
                    data.PlayerTutorial.playerTutorialSteps, [&](const PlayerTutorialStep& step) {
                        w.Key(key::StepIndex);
                        w.Int(step.StepIndex);
                        w.Key(key::Completed);
                        w.Bool(step.Completed);
                    });

    w.Key(key::GameSetting);
    w.BeginObject();
    w.Key(key::IsMusicOn);
    w.Bool(data.GameSetting.IsMusicOn);
    w.Key(key::IsSoundOn);
    w.Bool(data.GameSetting.IsSoundOn);
    w.Key(key::IsVibrationOn);
    w.Bool(data.GameSetting.IsVibrationOn);
    w.RawMembers(data.GameSetting.unknownMembers);
    w.EndObject();
    // Unknown members of the root object itself; those of the nine records have already gone out
    // inside their own objects.
    w.RawMembers(data.unknownMembers);
    w.EndObject();
}

using Kind = JsonTextReader::Kind;

// Consumes the value at the cursor and describes it for a message: "string \"abc\"",
// "number 1.5", "object", ...
std::string DescribeValue(JsonTextReader& in) {
    // Every valid kind is consumed, which leaves the cursor behind the value so that the caller
    // can go on with the next member or element.
    switch (in.Peek()) {
        case Kind::Object:
            // The contents are passed over and an empty object stands in for them, so a large
            // misplaced value costs no tree.
            in.Skip();
            return engine::DescribeJson(ordered_json::object());
        case Kind::Array:
            in.Skip();
            return engine::DescribeJson(ordered_json::array());
        case Kind::String: {
            std::string text;
            in.ReadString(text);
            return engine::DescribeJson(ordered_json(std::move(text)));
        }
        case Kind::Number: {
            std::string_view text = in.Skip();
            try {
                // A number such as 1e999 is well-formed JSON, yet the library throws for it
                // because no double can hold it. Catching that here keeps one odd number from
                // ending the whole load.
                return engine::DescribeJson(ordered_json::parse(text));
            } catch (const ordered_json::exception&) {
                // Beyond the range of a double: shown as written.
                return "number " + std::string(text);
            }
        }
        case Kind::Bool: {
            bool value = false;
            in.TryBool(value);
            return engine::DescribeJson(ordered_json(value));
        }
        case Kind::Null:
            in.Skip();
            return engine::DescribeJson(ordered_json(nullptr));
        // There is no value to describe. The empty text is not shown, since callers make a note
        // only while the reader has not failed.
        case Kind::Invalid:
            break;
    }
    return {};
}

// Fills the records straight from the text. It is lenient in what a record holds: a missing or
// mistyped member is noted with its path and keeps the default it already has, an entry of a list
// that is no object is skipped, unknown members are passed over. The notes come in the order of
// the record's members (not of the text), and a member given twice counts with its last value,
// as with a parsed tree. A fault in the text itself stops the reader; Parse then reports only
// that.
class RecordReader {
public:
    // Keeps references to both arguments, so they must outlive the reader. Notes are appended to
    // the caller's list and rearranged there.
    RecordReader(JsonTextReader& in, std::vector<std::string>& problems)
        : in(in), problems(problems) {}

    // The value of the member being read; false when it was given before in the same object,
    // in which case the caller resets what the earlier one filled in.
    bool Again() const { return scope->again; }

    // Reads the object at the cursor: member(slot) is called for each member named in names,
    // with the cursor on its value, and once more, in missing mode, for each one that is absent.
    // False when none of the names was present.
    template <std::size_t N, typename F>
    bool Members(const std::array<std::string_view, N>& names, F&& member) {
        return Members(names, nullptr, std::forward<F>(member));
    }
    // The same, keeping the members not named in `unknown` as their text.
    template <std::size_t N, typename F>
    bool Members(const std::array<std::string_view, N>& names, std::string* unknown, F&& member);

    // Comparing this before and after reading a member tells whether the member made any note.
    std::size_t NoteCount() const { return problems.size(); }

    // Expects the default in out on entry, because that is what stays there, and what the note
    // names, when the member is absent or unusable.
    void Int(int32_t& out);
    // Enumerations are kept as stored, also values this build does not know (a newer build may
    // have written them), so that loading and saving again loses nothing.
    template <typename E>
    void Enum(E& out) {
        // Starts from the current value so that the default passes through Int unchanged when
        // nothing usable is read.
        int32_t value = static_cast<int32_t>(out);
        Int(value);
        out = static_cast<E>(value);
    }
    // Like Int, expects the default in out on entry.
    void Bool(bool& out);

    // An object member: read() reads it with Members; a value of another type is noted and the
    // record keeps its defaults.
    template <typename F>
    bool Object(F&& read);

    // A list member: the list is emptied and read(entry) fills one new entry for every element
    // that is an object.
    template <typename T, typename F>
    void List(std::vector<std::unique_ptr<T>>& list, F&& read);

    // Reads the array that WriteCollected writes. Each element starts as a default
    // CollectedResource, so a member it lacks keeps that default.
    void Collected(CollectedResources& out) {
        static constexpr std::array<std::string_view, 2> names = {key::ResourceType, key::Count};
        List(out, [&](CollectedResource& entry) {
            Members(names, &entry.unknownMembers, [&](std::size_t slot) {
                if (slot == 0)
                    Enum(entry.ResourceType);
                else
                    Int(entry.Count);
            });
        });
    }

    // A note on the member being read (or a name within it).
    void Note(std::string message, std::string_view within = {});

private:
    // The root record is the widest, with 9 members. A wider name list is stopped at compile time
    // by the assertion in Members.
    static constexpr std::size_t MaxMembers = 9;
    // Push relies on this being larger than the deepest path. That path has 8 segments: rooms
    // record, roomDatas, index, roomParts, index, collectedResources, index, member name. Deeper
    // nesting in the format has to be counted against it.
    static constexpr std::size_t MaxPath = 16;

    // The bookkeeping for one object being read. Each Members call has its own on the stack, so an
    // inner object cannot disturb the seen flags or defaults of the one around it.
    struct Scope {
        std::size_t slot = 0;
        // Whether the current slot had already been given in this object.
        bool again = false;
        std::array<bool, MaxMembers> seen{};
        // Filled by Remember with one number per slot, which is why a slot may read only one
        // number or flag directly. Flags are held as 0 or 1.
        std::array<int32_t, MaxMembers> defaults{};
        // The notes each member made, as positions in problems (the last time it was given).
        std::array<std::size_t, MaxMembers> notesBegin{};
        // One past the last note of the slot, so a begin equal to the end means that the member
        // was read without a note.
        std::array<std::size_t, MaxMembers> notesEnd{};
    };

    // One step of the path to the value being read. An empty name marks an array element,
    // identified by index.
    struct Segment {
        std::string_view name;
        std::size_t index = 0;
    };

    // The default of a number or flag is what it holds before its first value is read; a
    // repeated member starts again from it.
    void Remember(int32_t& value) {
        // Suppose Level defaults to 1 and the text gives 5 and then "x". The first reading stores
        // 1 and takes 5; the second puts 1 back before it finds the string, so the note says that
        // 1 is used and the earlier 5 does not linger.
        if (scope->again)
            value = scope->defaults[scope->slot];
        else
            scope->defaults[scope->slot] = value;
    }

    // Stores only a view of the name, so the characters must stay alive until Pop. The callers
    // pass the constant keys or an empty name, not text from the document.
    void Push(std::string_view name, std::size_t index = 0) {
        path[depth] = Segment{name, index};
        ++depth;
    }
    // Pairs with each Push; the old segment stays in the array until it is overwritten.
    void Pop() { --depth; }

    JsonTextReader& in;
    // The caller's list, which may already hold notes of outer objects; Members touches only those
    // added since it began.
    std::vector<std::string>& problems;
    // The object being read now. It is null until the first Members call, so Again, Int and Bool
    // may be used only from within a member callback.
    Scope* scope = nullptr;
    bool missing = false;  // the member being read is absent
    // Only the first depth segments are valid. Note joins them into the path in front of its
    // message.
    std::array<Segment, MaxPath> path{};
    std::size_t depth = 0;
};

template <std::size_t N, typename F>
bool RecordReader::Members(const std::array<std::string_view, N>& names, std::string* unknown,
                           F&& member) {
    static_assert(N <= MaxMembers);
    Scope own;
    // The callback may read nested objects, each installing its own scope. The outer one is put
    // back at the end, so its slot and again flag are valid once more when the callback goes on.
    Scope* outer = std::exchange(scope, &own);
    // Notes before this position belong to objects further out and must stay where they are.
    const std::size_t notesStart = problems.size();
    bool any = false;
    bool complete = true;
    std::size_t expected = 0;  // members normally come in order
    // The cursor must already be on an object. Parse, Object and List each check the kind before
    // they get here.
    in.EnterObject();
    std::string_view name;
    while (in.NextMember(name)) {
        // Tries the name after the last known one first, and searches from the start only if that
        // fails. With the names Level and XP, once Level is read XP is found directly; a document
        // with XP first costs a search but reads the same.
        std::size_t slot = expected < N && names[expected] == name ? expected : 0;
        while (slot < N && names[slot] != name)
            ++slot;
        if (slot == N) {
            // Taken before Skip moves the cursor on past the value.
            const std::string_view rawName = in.RawName();
            const std::string_view value = in.Skip();
            if (unknown && in.Failed() == JsonTextReader::Failure::None) {
                // Joins the pieces in the form RawMembers writes back: after "A":1, a further
                // member "B":[2] makes the text "A":1,"B":[2]. Nothing is added once the reader
                // has failed, as the skipped text cannot then be relied on.
                if (!unknown->empty())
                    *unknown += ',';
                unknown->append(rawName);
                *unknown += ':';
                unknown->append(value);
            }
            // The expected position stays as it was, so an unknown member between two known ones
            // does not upset the ordered match.
            continue;
        }
        expected = slot + 1;
        own.slot = slot;
        // Must be read before the seen flag is set on the next line, or the first occurrence would
        // already count as a repeat.
        own.again = own.seen[slot];
        own.seen[slot] = true;
        // A repeat overwrites the range of the earlier occurrence, whose notes then lie in no
        // range and are left out when the notes are put in order.
        own.notesBegin[slot] = problems.size();
        Push(names[slot]);
        member(slot);
        Pop();
        // Taken after the callback because inner Members calls may add, drop or reorder notes.
        // They do so only behind their own start, so the begin position recorded above still
        // holds.
        own.notesEnd[slot] = problems.size();
        any = true;
    }
    for (std::size_t slot = 0; slot < N; ++slot)
        complete = complete && own.seen[slot];
    // After a fault in the text the absent members mean nothing, as reading stopped early, and
    // Parse replaces the notes anyway. An object that is complete and made no notes has nothing to
    // reorder.
    if (in.Failed() == JsonTextReader::Failure::None &&
        (!complete || problems.size() > notesStart)) {
        // Put the notes in member order, the missing members in their places.
        std::vector<std::string> made(std::make_move_iterator(problems.begin() + notesStart),
                                      std::make_move_iterator(problems.end()));
        // Drops the moved-from strings; the notes are then added again one by one in slot order.
        problems.resize(notesStart);
        // Otherwise a repeat seen last in the loop would make the callbacks for absent members
        // reset records as if those had been given twice.
        own.again = false;
        for (std::size_t slot = 0; slot < N; ++slot) {
            if (own.seen[slot]) {
                // Positions were recorded in problems, while made starts at notesStart, hence the
                // subtraction. For {"XP":"a"} read with the names Level and XP, the only note made
                // in the loop is the one on XP; Level is then noted as missing first and the XP
                // note follows it.
                for (std::size_t i = own.notesBegin[slot]; i < own.notesEnd[slot]; ++i)
                    problems.push_back(std::move(made[i - notesStart]));
                continue;
            }
            own.slot = slot;
            // In this mode Int, Bool, Object and List only make a note and return, without
            // touching the cursor, which is already behind the object. No nested Members call can
            // start, so one flag is enough for the whole reader.
            missing = true;
            Push(names[slot]);
            member(slot);
            Pop();
            missing = false;
        }
    }
    scope = outer;
    // False for an empty object and for one with only unknown members.
    return any;
}

void RecordReader::Note(std::string message, std::string_view within) {
    std::string at;
    // The path is put together only when a note is made, so members that read well cost just a
    // push and a pop.
    for (std::size_t i = 0; i < depth; ++i) {
        at = path[i].name.empty() ? engine::JsonPathAppend(at, path[i].index)
                                  : engine::JsonPathAppend(at, path[i].name);
    }
    // Names a member below the current one, for a note made after that member has been popped from
    // the path.
    if (!within.empty())
        at = engine::JsonPathAppend(at, within);
    problems.push_back(at + ": " + std::move(message));
}

// Goes from the common case to the rare ones: a fitting integer, a value of another type, then a
// number that is no 32-bit integer. Each of these consumes exactly one value, so the caller can go
// on with the next member.
void RecordReader::Int(int32_t& out) {
    if (missing) {
        Note("missing; using " + std::to_string(out));
        return;
    }
    // Must come before the attempt below, which overwrites out and with it the default.
    Remember(out);
    if (in.TryInt32(out))
        return;
    if (in.Peek() != Kind::Number) {
        std::string found = DescribeValue(in);
        // A value broken off in the middle is a fault in the text, which Parse reports on its own,
        // so no note is made for it here or in the other readers.
        if (in.Failed() == JsonTextReader::Failure::None)
            Note("expected an integer, found " + found + "; using " + std::to_string(out));
        return;
    }
    std::string_view text = in.Skip();
    if (in.Failed() != JsonTextReader::Failure::None)
        return;
    ordered_json node;
    try {
        // Parsed only to choose the message: 3000000000 is an integer too large for 32 bits, while
        // 1.5 is no integer at all.
        node = ordered_json::parse(text);
    } catch (const ordered_json::exception&) {
        // Beyond the range of a double.
        Note("expected an integer, found number " + std::string(text) + "; using " +
             std::to_string(out));
        return;
    }
    if (node.is_number_integer()) {
        Note("integer " + node.dump() + " does not fit in 32 bits; using " + std::to_string(out));
        return;
    }
    Note("expected an integer, found " + engine::DescribeJson(node) + "; using " +
         std::to_string(out));
}

// Follows the same steps as Int, with the flag carried through an int32_t so that Remember can
// keep its default.
void RecordReader::Bool(bool& out) {
    const char* fallback = out ? "; using true" : "; using false";
    if (missing) {
        Note(std::string("missing") + fallback);
        return;
    }
    int32_t value = out;
    Remember(value);
    // Puts the default back when the flag is given again; on the first reading it changes nothing.
    out = value != 0;
    if (in.TryBool(out))
        return;
    // Chosen anew because the line above may have changed out. With a default of true, a first
    // value of false and then 5, the earlier choice would say false although true is what is kept.
    fallback = out ? "; using true" : "; using false";
    std::string found = DescribeValue(in);
    if (in.Failed() == JsonTextReader::Failure::None)
        Note("expected true or false, found " + found + fallback);
}

// True only when read() ran. The property list needs this to tell a record that was read from one
// that was absent or of another type.
template <typename F>
bool RecordReader::Object(F&& read) {
    if (missing) {
        Note("missing");
        return false;
    }
    if (in.Peek() != Kind::Object) {
        // DescribeValue also moves the cursor past the unsuitable value, which is needed even if
        // the description goes unused.
        std::string found = DescribeValue(in);
        if (in.Failed() == JsonTextReader::Failure::None)
            Note("expected an object, found " + found + "; using defaults");
        return false;
    }
    read();
    return true;
}

// An absent list keeps the entries its record was built with, whereas a list that is given
// replaces them, even if it turns out to be no array. Emptying it also makes a repeated list count
// with its last value only.
template <typename T, typename F>
void RecordReader::List(std::vector<std::unique_ptr<T>>& list, F&& read) {
    if (missing) {
        Note("missing");
        return;
    }
    list.clear();
    if (in.Peek() != Kind::Array) {
        std::string found = DescribeValue(in);
        if (in.Failed() == JsonTextReader::Failure::None)
            Note("expected an array, found " + found + "; using []");
        return;
    }
    in.EnterArray();
    // The index counts elements of the text, skipped ones included, so that notes point to the
    // right place in the document. In [5,{}] the object is noted under index 1 although it becomes
    // entry 0 of the list.
    for (std::size_t index = 0; in.NextElement(); ++index) {
        Push({}, index);
        if (in.Peek() == Kind::Object) {
            // A new entry holds its type's defaults, which stay wherever the element lacks a
            // member or has one of the wrong type.
            auto entry = std::make_unique<T>();
            read(*entry);
            list.push_back(std::move(entry));
        } else {
            std::string found = DescribeValue(in);
            if (in.Failed() == JsonTextReader::Failure::None)
                Note("expected an object, found " + found + "; entry skipped");
        }
        Pop();
    }
}

// Reads the root member at position slot of rootNames, with the cursor on its value or in missing
// mode. Each case first handles a repeat by resetting what the earlier value filled in, unknown
// members included, since Members appends to that text.
template <typename RoomF, typename MutantF, typename MinionF, typename ListF>
void ReadRootMember(RecordReader& r, PlayerData& data, std::size_t slot, RoomF& readRoom,
                    MutantF& readMutant, MinionF& readMinion, ListF& listRecord) {
    static constexpr std::array<std::string_view, 2> heroNames = {key::Level, key::XP};
    static constexpr std::array<std::string_view, 3> battleNames = {key::Level, key::TotalLevel,
                                                                    key::WorldType};
    static constexpr std::array<std::string_view, 1> inventoryNames = {key::InventoryItems};
    static constexpr std::array<std::string_view, 3> itemNames = {key::ResourceType, key::Count,
                                                                  key::Total};
    static constexpr std::array<std::string_view, 1> roomsNames = {key::RoomDatas};
    static constexpr std::array<std::string_view, 1> mutantsNames = {key::MutantDatas};
    static constexpr std::array<std::string_view, 1> minionsNames = {key::MinionDatas};
    static constexpr std::array<std::string_view, 1> propertiesNames = {key::PropertyValues};
    static constexpr std::array<std::string_view, 2> propertyNames = {key::PropertyType,
                                                                      key::Level};
    static constexpr std::array<std::string_view, 1> tutorialNames = {key::PlayerTutorialSteps};
    static constexpr std::array<std::string_view, 2> stepNames = {key::StepIndex, key::Completed};
    static constexpr std::array<std::string_view, 3> settingNames = {key::IsMusicOn, key::IsSoundOn,
                                                                     key::IsVibrationOn};
    switch (slot) {
        case 0:
            if (r.Again())
                data.HeroData = ::HeroData();
            r.Object([&] {
                r.Members(heroNames, &data.HeroData.unknownMembers, [&](std::size_t s) {
                    // The conditional yields the field itself, not a copy, so Int writes into the
                    // record. The items and the settings below depend on the same thing.
                    r.Int(s == 0 ? data.HeroData.Level : data.HeroData.XP);
                });
            });
            return;
        case 1:
            if (r.Again())
                data.BattleZone = BattleZoneData();
            r.Object([&] {
                r.Members(battleNames, &data.BattleZone.unknownMembers, [&](std::size_t s) {
                    if (s == 0)
                        r.Int(data.BattleZone.Level);
                    else if (s == 1)
                        r.Int(data.BattleZone.TotalLevel);
                    else
                        r.Enum(data.BattleZone.WorldType);
                });
            });
            return;
        case 2:
            // Resets just the two members that reading fills and leaves the Inventory object
            // itself in place.
            if (r.Again()) {
                data.Inventory.inventoryItems.clear();
                data.Inventory.unknownMembers.clear();
            }
            return listRecord(inventoryNames, data.Inventory, data.Inventory.inventoryItems,
                              [&](InventoryItem& item) {
                                  r.Members(itemNames, &item.unknownMembers, [&](std::size_t s) {
                                      if (s == 0)
                                          r.Enum(item.ResourceType);
                                      else
                                          r.Int(s == 1 ? item.Count : item.Total);
                                  });
                              });
        case 3:
            if (r.Again())
                data.Rooms = RoomsData();
            return listRecord(roomsNames, data.Rooms, data.Rooms.roomDatas, readRoom);
        case 4:
            if (r.Again()) {
                data.MutantsData.mutantDatas.clear();
                data.MutantsData.unknownMembers.clear();
            }
            return listRecord(mutantsNames, data.MutantsData, data.MutantsData.mutantDatas,
                              readMutant);
        case 5:
            if (r.Again())
                data.MinionsData = MinionsData();
            return listRecord(minionsNames, data.MinionsData, data.MinionsData.minionDatas,
                              readMinion);
        case 6: {
            auto& values = data.PlayerPropertiesValues.propertyValues;
            if (r.Again()) {
                // Goes back to the list a new record starts with, not to an empty one: if the
                // repeated value is no object, the record is then left as if it had not been given
                // at all.
                values = PropertiesValues().propertyValues;
                data.PlayerPropertiesValues.unknownMembers.clear();
            }
            // False for an absent or mistyped record, which still holds its initial list and has
            // already been noted, so the completion below is passed over.
            bool read = r.Object([&] {
                r.Members(
                    propertiesNames, &data.PlayerPropertiesValues.unknownMembers, [&](std::size_t) {
                        r.List(values, [&](PropertyValue& value) {
                            r.Members(propertyNames, &value.unknownMembers, [&](std::size_t s) {
                                if (s == 0)
                                    r.Enum(value.PropertyType);
                                else
                                    r.Int(value.Level);
                            });
                        });
                    });
            });
            // Every property type must have an entry; a damaged list gets the missing ones
            // back.
            if (read) {
                // The path stands at the record by now, its list having been popped, so the list's
                // name is passed separately. As this runs within the callback for the root member,
                // the notes also mark the member as damaged.
                for (PropertyType added : data.PlayerPropertiesValues.AddMissingTypes()) {
                    r.Note(std::string("no entry for ") + ToString(added) + "; added at level 1",
                           key::PropertyValues);
                }
            }
            return;
        }
        case 7:
            if (r.Again())
                data.PlayerTutorial = PlayerTutorial();
            return listRecord(tutorialNames, data.PlayerTutorial,
                              data.PlayerTutorial.playerTutorialSteps,
                              [&](PlayerTutorialStep& step) {
                                  r.Members(stepNames, &step.unknownMembers, [&](std::size_t s) {
                                      if (s == 0)
                                          r.Int(step.StepIndex);
                                      else
                                          r.Bool(step.Completed);
                                  });
                              });
        // Slot 8, the last of the nine names.
        default:
            if (r.Again())
                data.GameSetting = ::GameSetting();
            r.Object([&] {
                r.Members(settingNames, &data.GameSetting.unknownMembers, [&](std::size_t s) {
                    r.Bool(s == 0   ? data.GameSetting.IsMusicOn
                           : s == 1 ? data.GameSetting.IsSoundOn
                                    : data.GameSetting.IsVibrationOn);
                });
            });
            return;
    }
}

// False when the object has none of the record's members.
bool ReadRecord(RecordReader& r, PlayerData& data, uint32_t& damagedMembers) {
    // A position here is the slot that ReadRootMember switches on and the number of the bit in
    // damagedMembers; MemberName and TakeMember count the same way. It also sets the order in
    // which the notes appear.
    static constexpr std::array<std::string_view, 9> rootNames = {key::HeroData,
                                                                  key::BattleZone,
                                                                  key::Inventory,
                                                                  key::Rooms,
                                                                  key::MutantsData,
                                                                  key::MinionsData,
                                                                  key::PlayerPropertiesValues,
                                                                  key::PlayerTutorial,
                                                                  key::GameSetting};
    // The positions in these lists are the case numbers in the lambdas below, so a name put in the
    // middle shifts the cases after it.
    static constexpr std::array<std::string_view, 5> roomNames = {
        key::Type, key::RoomState, key::Level, key::CollectedResources, key::RoomParts};
    static constexpr std::array<std::string_view, 3> partNames = {key::PartIndex, key::PartState,
                                                                  key::CollectedResources};
    static constexpr std::array<std::string_view, 4> mutantNames = {
        key::MutantType, key::Avialable, key::Level, key::CollectedResources};
    static constexpr std::array<std::string_view, 4> minionNames = {
        key::RoomType, key::MinionCount, key::MinionLevel, key::CollectedResources};

    // The entry readers are built once here and passed down by reference; each fills one new entry
    // that List has made.
    auto readRoom = [&](RoomData& room) {
        r.Members(roomNames, &room.unknownMembers, [&](std::size_t slot) {
            switch (slot) {
                case 0:
                    return r.Enum(room.Type);
                case 1:
                    return r.Enum(room.RoomState);
                case 2:
                    return r.Int(room.Level);
                case 3:
                    return r.Collected(room.collectedResources);
                default:
                    // Within a part the slot is s, counted in partNames; the outer slot still
                    // refers to the room.
                    return r.List(room.roomParts, [&](RoomPartData& part) {
                        r.Members(partNames, &part.unknownMembers, [&](std::size_t s) {
                            if (s == 0)
                                r.Int(part.PartIndex);
                            else if (s == 1)
                                r.Enum(part.PartState);
                            else
                                r.Collected(part.collectedResources);
                        });
                    });
            }
        });
    };
    auto readMutant = [&](MutantData& mutant) {
        r.Members(mutantNames, &mutant.unknownMembers, [&](std::size_t slot) {
            switch (slot) {
                case 0:
                    return r.Enum(mutant.MutantType);
                case 1:
                    return r.Bool(mutant.Avialable);
                case 2:
                    return r.Int(mutant.Level);
                default:
                    return r.Collected(mutant.collectedResources);
            }
        });
    };
    auto readMinion = [&](MinionData& minion) {
        r.Members(minionNames, &minion.unknownMembers, [&](std::size_t slot) {
            switch (slot) {
                case 0:
                    return r.Enum(minion.RoomType);
                case 1:
                    return r.Int(minion.MinionCount);
                case 2:
                    return r.Int(minion.MinionLevel);
                default:
                    return r.Collected(minion.collectedResources);
            }
        });
    };
    // A list record: {"<listName>":[...]}.
    auto listRecord = [&](const auto& names, auto& record, auto& list, auto readEntry) {
        // The name list has a single member, so the slot needs no test. An object without its list
        // is noted at the list's name, and a value that is no object at the record's.
        r.Object([&] {
            r.Members(names, &record.unknownMembers, [&](std::size_t) { r.List(list, readEntry); });
        });
    };

    return r.Members(rootNames, &data.unknownMembers, [&](std::size_t slot) {
        // Counted for each call because the notes of earlier members are already in the list.
        const std::size_t notesBefore = r.NoteCount();
        ReadRootMember(r, data, slot, readRoom, readMutant, readMinion, listRecord);
        // The record's bit is set by a note anywhere beneath it, even a single bad count in a room
        // part, and also when the whole member is absent. Rooms, slot 3, sets the value 8. Unknown
        // root members do not reach this callback and set no bit.
        if (r.NoteCount() > notesBefore)
            damagedMembers |= 1u << slot;
    });
}

// To be called only once the reader has failed. Too much nesting is worded differently because
// such a document may still be valid JSON.
std::string ReaderFault(const JsonTextReader& in) {
    if (in.Failed() == JsonTextReader::Failure::TooDeep)
        return "the document is nested too deeply: " + in.Error();
    return "not valid JSON: " + in.Error();
}

}  // namespace

std::string PlayerDataJson::ToJson(const PlayerData& data) {
    // The estimate has to be made from the same tree just before writing; it serves only as the
    // initial capacity.
    JsonTextWriter writer(DocumentBytes(data));
    WriteDocument(writer, data);
    return writer.Take();
}

// Sets result.data only if the text is sound and has at least one known root member. Problems may
// come along with data, as notes on members left at their defaults; without data there is exactly
// one, giving the reason.
PlayerDataParseResult PlayerDataJson::Parse(std::string_view text) {
    PlayerDataParseResult result;
    // These are the four characters JSON counts as white space; a text of nothing else gets its
    // own message instead of a syntax error.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.problems.push_back("the document is empty");
        return result;
    }
    JsonTextReader in(text);
    const Kind kind = in.Peek();
    if (kind != Kind::Object) {
        // The value is read to the end first, so that a broken text is reported as invalid and
        // only a sound one as having the wrong type.
        in.Skip();
        if (!in.Finish()) {
            result.problems.push_back(ReaderFault(in));
            return result;
        }
        // Indexed by the value of Kind, so the words must stand in the order of its enumerators.
        const char* names[] = {"object", "array", "string", "number", "boolean", "null", ""};
        result.problems.push_back(std::string("the document is ") + names[int(kind)] +
                                  ", not an object");
        return result;
    }
    auto data = std::make_unique<PlayerData>();
    RecordReader reader(in, result.problems);
    const bool any = ReadRecord(reader, *data, result.damagedMembers);
    // Tested before anything else is made of the outcome: the notes gathered up to a fault
    // describe a half-read record, so the one message on the fault takes their place and the data
    // is dropped.
    if (!in.Finish()) {
        result.problems.assign(1, ReaderFault(in));
        return result;
    }
    // For {} the reader has noted nine missing members by now; one message that the object is no
    // save record replaces them.
    if (!any) {
        result.problems.assign(1, "the object has none of the save record's members");
        return result;
    }
    result.data = std::move(data);
    return result;
}

// Takes the number of a bit in damagedMembers, so that 0 gives the hero record and 8 the settings.
// An index outside the range gives an empty view.
std::string_view PlayerDataJson::MemberName(int index) {
    static constexpr std::array<std::string_view, MemberCount> names = {key::HeroData,
                                                                        key::BattleZone,
                                                                        key::Inventory,
                                                                        key::Rooms,
                                                                        key::MutantsData,
                                                                        key::MinionsData,
                                                                        key::PlayerPropertiesValues,
                                                                        key::PlayerTutorial,
                                                                        key::GameSetting};
    return index >= 0 && index < MemberCount ? names[size_t(index)] : std::string_view();
}

// Replaces one root member of data by that of from, numbered as in MemberName. The lists are
// moved, so from must not be relied on for that member afterwards.
void PlayerDataJson::TakeMember(PlayerData& data, PlayerData& from, int index) {
    switch (index) {
        case 0:
            data.HeroData = from.HeroData;
            break;
        case 1:
            data.BattleZone = from.BattleZone;
            break;
        case 2:
            // The pointers change hands and the items stay at their addresses. The items data held
            // before are destroyed, however, so references to them must be gone by then.
            data.Inventory.inventoryItems = std::move(from.Inventory.inventoryItems);
            data.Inventory.unknownMembers = std::move(from.Inventory.unknownMembers);
            break;
        case 3:
            data.Rooms = std::move(from.Rooms);
            break;
        case 4:
            data.MutantsData.mutantDatas = std::move(from.MutantsData.mutantDatas);
            data.MutantsData.unknownMembers = std::move(from.MutantsData.unknownMembers);
            break;
        case 5:
            data.MinionsData = std::move(from.MinionsData);
            break;
        case 6:
            data.PlayerPropertiesValues = std::move(from.PlayerPropertiesValues);
            break;
        case 7:
            data.PlayerTutorial = std::move(from.PlayerTutorial);
            break;
        case 8:
            data.GameSetting = from.GameSetting;
            break;
        // An index that names no member leaves both trees as they are.
        default:
            break;
    }
}
