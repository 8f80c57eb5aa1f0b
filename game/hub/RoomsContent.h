#pragma once

class ComponentRegistry;

// Registers the rooms, room parts and mining components with the content loader.
void RegisterRoomsContent(ComponentRegistry& r);
