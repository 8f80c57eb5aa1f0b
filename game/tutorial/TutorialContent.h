#pragma once

class ComponentRegistry;

// Registers the tutorial's components and checks the tutorial's content after load.
void RegisterTutorialContent(ComponentRegistry& r);
