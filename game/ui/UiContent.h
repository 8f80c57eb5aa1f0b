#pragma once

class ComponentRegistry;

// Registers the store panel (HeroUpgradePanel, UpgradeViewPanel, UpgradeItem) and the
// inventory screen (InventoryList, InventoryItemView, InventoryScreenAnimation, AnimationImage)
// with their content fields.
void RegisterUiContent(ComponentRegistry& r);
