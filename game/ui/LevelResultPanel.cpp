#include "game/ui/LevelResultPanel.h"

void LevelResultPanel::SetLevelResult(LevelResult result) {
    levelResult = result;
}
