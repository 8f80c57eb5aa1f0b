#pragma once

class ComponentRegistry;

// The hero's component types and records, and the few combat, hub, camera and panel types the
// hero builds on.
void RegisterHeroContent(ComponentRegistry& r);
