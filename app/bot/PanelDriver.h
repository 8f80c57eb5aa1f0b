#pragma once

#include "app/bot/BotMemory.h"
#include "game/frame/UIPanelType.h"

namespace engine {
class Button;
}
class GameView;
class InputGate;

// Presses the buttons of the panel that is up, at a person's tap rate: buys the cheapest store
// upgrade the hub's next purchase leaves room for (the hero's strength first when battles are
// being lost), takes the level result, accepts the battle pop-up, pages through the mutant
// slots buying and levelling where it is worth it, and closes each panel when done.
class PanelDriver {
public:
    // Seconds between two presses of panel buttons (a person's tap rate).
    static constexpr float kTapInterval = 0.35f;

    PanelDriver(GameView& view, InputGate& input, BotMemory& memory)
        : view(view), input(input), memory(memory) {}

    // Every frame of `dt` seconds.
    void Advance(float dt) { sinceTap += dt; }
    // Notes the panel shown at time `now`: true when it changed since it was last noted.
    bool Watch(UIPanelType panel, double now);
    // Seconds since the panel shown came up.
    double ShownFor(double now) const { return now - panelSince; }
    // One frame with `panel` up (not the game's own).
    void Handle(UIPanelType panel, double now);
    int Presses() const { return presses; }

private:
    bool Tap(engine::Button* button);
    void HandleStore(double now);
    void HandleMutants(double now);

    GameView& view;
    InputGate& input;
    BotMemory& memory;
    UIPanelType shownPanel = UIPanelType::None;
    double panelSince = 0;
    float sinceTap = 1e9f;
    int panelTaps = 0;  // presses since the panel came up
    int pagesSeen = 0;  // mutant panel pages looked at this visit
    int pageTaps = 0;
    int presses = 0;
};
