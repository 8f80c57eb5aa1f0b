#pragma once

class ComponentRegistry;

// Registers the mutant panel (UpgradeMutantsPanel, MutantBalanceSet, SlotCard) and its preview
// stage (ObjectRenderer) with their content fields.
void RegisterMutantPanelContent(ComponentRegistry& r);
