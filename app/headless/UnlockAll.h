#pragma once

class PlayerData;
class PlayerStorage;
namespace engine {
class Scene;
}

// A development shortcut (--unlock-all): the whole hub open from the first frame. Every room
// of the scene and every part of those rooms is unlocked in the save record, and each room
// with minions has its full crew hired. The record is changed as it is loaded, before any room
// reads it, so the hub shows the open state the way it would show a saved one.
struct UnlockAll {
    // Minions one room can hire (MinionData::AvialableUpgrade stops below this).
    static constexpr int kFullCrew = 2;

    // Chains onto the storage's load hook: whatever mended the record before still does, then
    // Apply runs with the rooms of `scene` at that moment.
    static void Install(PlayerStorage& storage, engine::Scene& scene);
    // Opens, in `data`, the rooms, parts and crews that `scene` holds.
    static void Apply(PlayerData& data, const engine::Scene& scene);
};
