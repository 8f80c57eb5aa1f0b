#pragma once

class ComponentRegistry;

// The battle pop-up, the level result panel and its rewards, the location change and film
// panels.
void RegisterBattlePanelsContent(ComponentRegistry& registry);
