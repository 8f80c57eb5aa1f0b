/*
 * Walks a loaded player record and pulls levels and counts that are out of range back to the
 * nearest bound, in place. Mend passes each number to a local Mender, which clamps it, logs a
 * warning with its path and counts the change. Fixed limits come from constants, while room limits
 * come from the scene's upgrade zones and property limits from the balance curves, so the balance
 * must be loaded first.
 */
#include "game/scene/RecordRangeMender.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/JsonReader.h"
#include "game/frame/GameStorage.h"
#include "game/hub/Room.h"
#include "game/hub/UpgradeRoomZone.h"
#include "game/progress/PlayerData.h"
#include "game/ui/SlotCard.h"

namespace {

class Mender {
public:
    // Clamps `value` into [low, high]; `path` names the member for the warning.
    void Clamp(int32_t& value, int32_t low, int32_t high, const std::string& path) {
        // std::clamp is undefined when the low bound exceeds the high one, so the high bound is
        // raised to at least low. With low 1 and high 0, a value of 5 becomes 1.
        const int32_t mended = std::clamp(value, low, std::max(low, high));
        if (mended == value)
            return;
        // Logged before the assignment, while value still holds the old number.
        engine::Log::Warning("Save record: " + path + " was " + std::to_string(value) +
                             ", out of range; mended to " + std::to_string(mended));
        value = mended;
        ++count;
    }
    void AtLeast(int32_t& value, int32_t low, const std::string& path) {
        // INT32_MAX as the upper bound never changes an int32_t, so only the low end has effect.
        Clamp(value, low, INT32_MAX, path);
    }
    int count = 0;
};

std::string At(std::string_view path, std::string_view member) {
    return engine::JsonPathAppend(path, member);
}
std::string At(std::string_view path, std::string_view list, std::size_t index,
               std::string_view member) {
    return engine::JsonPathAppend(engine::JsonPathAppend(engine::JsonPathAppend(path, list), index),
                                  member);
}

// A template, so that it accepts the resource lists of rooms, room parts, mutants and minions
// whatever their exact type. The entries are dereferenced unchecked and must not be null.
template <typename List>
void Collected(Mender& m, List& list, const std::string& path) {
    for (std::size_t i = 0; i < list.size(); ++i)
        m.AtLeast(list[i]->Count, 0, At(path, "collectedResources", i, "<Count>k__BackingField"));
}

}  // namespace

int RecordRangeMender::Mend(PlayerData& data, const GameStorage& storage,
                            const engine::Scene* scene) {
    Mender m;
    // The members are named as the saved document spells them, so a warning's path can be found in
    // the record itself.
    constexpr std::string_view level = "<Level>k__BackingField";

    m.Clamp(data.HeroData.Level, 1, MaxHeroLevel, At("/<HeroData>k__BackingField", level));
    m.AtLeast(data.HeroData.XP, 0, At("/<HeroData>k__BackingField", "<XP>k__BackingField"));
    m.AtLeast(data.BattleZone.Level, 1, At("/<BattleZone>k__BackingField", level));
    m.AtLeast(data.BattleZone.TotalLevel, 1,
              At("/<BattleZone>k__BackingField", "<TotalLevel>k__BackingField"));

    const std::string inventory = "/<Inventory>k__BackingField";
    auto& items = data.Inventory.inventoryItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        m.AtLeast(items[i]->Count, 0, At(inventory, "inventoryItems", i, "<Count>k__BackingField"));
        m.AtLeast(items[i]->Total, 0, At(inventory, "inventoryItems", i, "<Total>k__BackingField"));
    }

    const std::string rooms = "/<Rooms>k__BackingField";
    for (std::size_t i = 0; i < data.Rooms.roomDatas.size(); ++i) {
        RoomData& room = *data.Rooms.roomDatas[i];
        // The highest level an upgrade zone of the room leads to (the zone's own default when
        // the scene has none for it).
        int32_t maxLevel = 0;
        if (scene) {
            for (const UpgradeRoomZone* zone : scene->FindObjectsOfType<UpgradeRoomZone>(true)) {
                // A room may have several zones, and the highest limit counts: zones ending at 3
                // and 5 allow level 5.
                if (zone->parentRoom && zone->parentRoom->Type == room.Type)
                    maxLevel = std::max<int32_t>(maxLevel, zone->maxLevel);
            }
        }
        // Zero means no zone gave a limit, which is also the case when scene is null. A temporary
        // zone is created just to read its default.
        if (maxLevel == 0)
            maxLevel = UpgradeRoomZone().maxLevel;
        const std::string path =
            engine::JsonPathAppend(engine::JsonPathAppend(rooms, "roomDatas"), i);
        m.Clamp(room.Level, 1, maxLevel, At(path, level));
        Collected(m, room.collectedResources, path);
        // Parts have no level mended here, just their collected counts.
        for (std::size_t p = 0; p < room.roomParts.size(); ++p) {
            Collected(m, room.roomParts[p]->collectedResources,
                      engine::JsonPathAppend(engine::JsonPathAppend(path, "roomParts"), p));
        }
    }

    const std::string mutants = "/<MutantsData>k__BackingField/mutantDatas";
    for (std::size_t i = 0; i < data.MutantsData.mutantDatas.size(); ++i) {
        MutantData& mutant = *data.MutantsData.mutantDatas[i];
        const std::string path = engine::JsonPathAppend(mutants, i);
        m.Clamp(mutant.Level, 1, SlotCard::MaxLevel, At(path, level));
        Collected(m, mutant.collectedResources, path);
    }

    const std::string minions = "/<MinionsData>k__BackingField/minionDatas";
    for (std::size_t i = 0; i < data.MinionsData.minionDatas.size(); ++i) {
        MinionData& minion = *data.MinionsData.minionDatas[i];
        const std::string path = engine::JsonPathAppend(minions, i);
        // A count may be 0, but the level below starts at 1 even for a room without minions.
        m.Clamp(minion.MinionCount, 0, MinionData::MaxCount,
                At(path, "<MinionCount>k__BackingField"));
        m.Clamp(minion.MinionLevel, 1, MaxHeroLevel, At(path, "<MinionLevel>k__BackingField"));
        Collected(m, minion.collectedResources, path);
    }

    const std::string properties = "/<PlayerPropertiesValues>k__BackingField/propertyValues";
    const Balance& balance = storage.GameParameters().Balance;
    for (std::size_t i = 0; i < data.PlayerPropertiesValues.propertyValues.size(); ++i) {
        PropertyValue& value = *data.PlayerPropertiesValues.propertyValues[i];
        // A property is bought up to the time of its curve's last key.
        int32_t maxLevel = MaxHeroLevel;
        // Without a property set, or with a last key time that is not finite, the limit stays at
        // MaxHeroLevel.
        if (const PropertySet* set = balance.GetPropertySet(value.PropertyType)) {
            const float last = set->BalanceCurve.LastTime();
            if (std::isfinite(last))
                maxLevel =
                    static_cast<int32_t>(std::clamp(std::ceil(last), 1.f, float(MaxHeroLevel)));
        }
        m.Clamp(value.Level, 1, maxLevel, At(engine::JsonPathAppend(properties, i), level));
    }
    // Counts changed values, not records: a room with a bad level and two negative counts adds 3.
    return m.count;
}
