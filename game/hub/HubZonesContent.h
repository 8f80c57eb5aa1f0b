#pragma once

class ComponentRegistry;

// The hub, the fill-bar zones, their labels and the room, part and upgrade payment zones.
// Refuses content with a negative price, and zones without the room or part they sell.
void RegisterHubZonesContent(ComponentRegistry& registry);
