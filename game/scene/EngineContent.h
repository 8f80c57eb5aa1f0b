#pragma once

class ComponentRegistry;

// The engine's component types (physics, rendering, interface, animation, joystick) and the
// names of their enumerations.
void RegisterEngineContent(ComponentRegistry& registry);
