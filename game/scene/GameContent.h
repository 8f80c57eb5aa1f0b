#pragma once

class ComponentRegistry;

// Everything the game's content can name: the engine's component types, the frame's, and those
// every subsystem registers from its own folder.
void RegisterGameContent(ComponentRegistry& registry);
