#pragma once

class ComponentRegistry;

// The battle types (levels, props, the battle zone, the tracker) and the level storage read
// from content/levels.json.
void RegisterBattleContent(ComponentRegistry& registry);
