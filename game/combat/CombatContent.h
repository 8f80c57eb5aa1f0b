#pragma once

class ComponentRegistry;

// Persons, health, detection, mutants, bodies and their materials.
void RegisterCombatContent(ComponentRegistry& r);
