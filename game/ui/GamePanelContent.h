#pragma once

class ComponentRegistry;

// Registers the game panel (GamePanelController, LevelProgressionPanel, LevelDivision) and the
// info bar (InfoBarController, MutantsCounterView, ProfileView, TitleXPItem) with their content
// fields.
void RegisterGamePanelContent(ComponentRegistry& r);
