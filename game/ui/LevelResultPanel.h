#pragma once

#include "engine/core/Component.h"
#include "game/frame/LevelResult.h"

// The panel that shows how a battle level ended.
class LevelResultPanel : public engine::Component {
public:
    void SetLevelResult(LevelResult result);
    LevelResult Result() const { return levelResult; }

private:
    LevelResult levelResult = LevelResult::Win;
};
