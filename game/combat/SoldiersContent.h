#pragma once

class ComponentRegistry;

// Soldiers, their guns and bullets, and the training zone with its slots and dummies.
void RegisterSoldiersContent(ComponentRegistry& r);
