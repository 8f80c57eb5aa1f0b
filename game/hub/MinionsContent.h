#pragma once

class ComponentRegistry;

// The minions' component types, the "$MinionStorage" asset and the content checks that go with
// them.
void RegisterMinionsContent(ComponentRegistry& registry);
