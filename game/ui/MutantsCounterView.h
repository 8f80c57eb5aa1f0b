#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class PlayerStorage;

// "recruited/slots" on the info bar: red once every open training slot has its mutant, faded
// out while no slot is open.
class MutantsCounterView : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    engine::Text* mutantsCounterText = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void Set(int slotsCount);

    void OnDestroy() override;

private:
    engine::Tween tweenAlpha;
};
