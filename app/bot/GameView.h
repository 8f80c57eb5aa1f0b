#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "game/frame/UIPanelType.h"

namespace engine {
class Button;
class Joystick;
class NavMesh;
class Object;
class Scene;
}  // namespace engine
class PlayerStorage;

// The game as the autoplay player sees it: where the hero, the zones, their labels and prices,
// the pick-ups, the enemies and the props are, which panel is up and what it offers, where the
// tutorial points. The handles it reads them through are found once and found again only when
// objects were built (a batch) or one of them ended, so a look costs no search of the scene.
// Lists are filled anew on every call into storage the view keeps, and are valid until the
// next call of the same kind.
class GameView {
public:
    // A place to walk to: the object it belongs to, where it is, and the radius of its ring
    // (1 where it has none).
    struct Spot {
        const engine::Object* what = nullptr;
        engine::Vec3 at{0.f};
        float radius = 1.f;
    };
    // A purchase the hub advertises: its ring, the price its label shows and what is held of
    // the resource it asks for.
    struct Offer {
        Spot ring;
        int owed = 0;
        int held = 0;
        bool money = false;
    };
    struct Shelf {
        Spot spot;
        int resting = 0;  // resources lying on it
    };
    struct Terminal {
        Spot ring;
        UIPanelType panel = UIPanelType::None;
    };
    // An enemy still standing.
    struct Foe {
        const engine::Object* what = nullptr;
        engine::Vec3 at{0.f};
        int health = 0;
        bool melee = false;  // a mutant: its claws reach only near by
    };
    // The battle zone and the level under way in it.
    struct Arena {
        bool zone = false;  // a battle zone is up
        const engine::Object* level = nullptr;
        bool started = false;
        bool finished = true;  // or none under way
        engine::Vec3 centre{0.f};
    };
    // The props the hero holds.
    struct Hand {
        int props = 0;
        int usable = 0;
        engine::Vec3 sum{0.f};  // of their positions
    };
    struct StoreRow {
        const std::string* price = nullptr;
        const std::string* title = nullptr;
        engine::Button* buy = nullptr;
        bool open = false;  // its buy button can be pressed
    };
    struct StorePanel {
        engine::Button* close = nullptr;
        std::vector<StoreRow> rows;
    };
    struct ResultPanel {
        engine::Button* get = nullptr;
        const std::string* title = nullptr;
    };
    struct PopUp {
        engine::Button* accept = nullptr;
        engine::Button* close = nullptr;
    };
    struct MutantsPanel {
        engine::Button* interact = nullptr;
        bool interactable = false;
        const std::string* text = nullptr;  // the card's button label
        bool asked = false;                 // the tutorial asks for this card's button
        int slots = 0;
        engine::Button* next = nullptr;
        engine::Button* close = nullptr;
    };

    GameView(engine::Scene& world, PlayerStorage& storage);
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // Before a tick: finds the handles again if the scene changed. False while there is no
    // hero to play with (or no joystick or save yet).
    bool Refresh();
    // How often the handles were found anew.
    int Binds() const { return binds; }

    // The hero.
    engine::Vec3 HeroAt() const;
    bool InHub() const;
    engine::Joystick* Stick() const;
    engine::Vec3 CameraRight() const;
    const engine::NavMesh* Nav() const;
    int HeroHealth() const;  // 0 without stats
    float HealthShare() const;
    // The reach of the hero's enemy detector, or `fallback` without one.
    float ThrowRange(float fallback) const;
    int Money() const;
    int DNA() const;
    UIPanelType Panel() const;

    // The tutorial while it goes on, and the point its step asks for.
    const engine::Object* Tutorial() const;
    bool TutorialTarget(engine::Vec3& at) const;

    // The hub. The questions about one object take one this view listed for that kind.
    const std::vector<Offer>& Offers();
    // The price the zone's label shows, while the label is up.
    bool PriceShown(const engine::Object* zone, int& price) const;
    bool PaysInMoney(const engine::Object* zone) const;
    const std::vector<Spot>& PickUps();
    bool PickUpWaiting(const engine::Object* pickUp) const;
    const std::vector<Shelf>& Shelves();
    int Resting(const engine::Object* shelf) const;
    const std::vector<Terminal>& Terminals();
    const std::vector<Spot>& Mines();
    // Where a working mining zone's ring is (false when the zone does not work or its ring is
    // hidden).
    bool MineRing(const engine::Object* zone, engine::Vec3& at) const;
    bool BattleEntry(Spot& ring) const;

    // A battle.
    Arena Battle() const;
    const std::vector<Spot>& StartPoints();
    const std::vector<Foe>& Foes();
    // Beaten mutants waiting in their ring.
    const std::vector<Spot>& Recruits();
    bool RecruitOpen(const engine::Object* mutant) const;
    Hand InHand() const;
    const std::vector<Spot>& LevelProps();

    // The panels (null or false when the panel is missing).
    const StorePanel* Store();
    bool Result(ResultPanel& out) const;
    bool BattlePopUp(PopUp& out) const;
    bool Mutants(MutantsPanel& out) const;

private:
    struct Handles;
    void Bind();

    engine::Scene& world;
    PlayerStorage& storage;
    std::unique_ptr<Handles> handles;
    engine::Subscriptions subscriptions;
    bool stale = true;
    int binds = 0;
    std::vector<Offer> offers;
    std::vector<Spot> pickUps;
    std::vector<Shelf> shelves;
    std::vector<Spot> mines;
    std::vector<Spot> starts;
    std::vector<Spot> recruits;
    std::vector<Spot> props;
    std::vector<Terminal> terminals;
    std::vector<Foe> foes;
    StorePanel store;
};
