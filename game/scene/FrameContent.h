#pragma once

class ComponentRegistry;

// The game frame's component types: the registry, the lifecycle, panel switching, the boot.
void RegisterFrameContent(ComponentRegistry& registry);
