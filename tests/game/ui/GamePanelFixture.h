/*
 * Builds the head-up display in code for the panel tests: storages with known numbers, templates
 * for pooled items, and the game panel, training zone and info bar wired together. Set-up fills
 * the storages first, then creates all objects in one batch so that hooks find complete wiring,
 * and finally hands the joystick and the training zone to the panels that need them. Components
 * hold plain pointers to the storages and slot records kept here, so the scene must go before
 * them. Tests change the data through the helpers, run frames and read what is shown.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/platform/Joystick.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/LevelStorage.h"
#include "game/combat/TrainingSlot.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/GameStorage.h"
#include "game/frame/UIController.h"
#include "game/hub/RoomPart.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/progress/RoomPartData.h"
#include "game/ui/GamePanelController.h"
#include "game/ui/InfoBarController.h"
#include "game/ui/LevelDivision.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/MutantsCounterView.h"
#include "game/ui/ProfileView.h"
#include "game/ui/TitleXPItem.h"

// The head-up display as the scene has it, on a fresh scene stepped at 1/60 s:
//   GamePanel  (GamePanelController) / Container (hidden) / Joystick, MoveHint (hidden),
//              AttackHint (alpha 0), LevelProgression / Strip / Divisions ...
//   InfoBar    (InfoBarController) / Container / TopBar / MutantsCounter, Profile / ...
//   Training   (TrainingZone, its hooks off) with three slots whose part records the test sets.
// Worlds: World_01 has 5 levels (icon "w1"), World_02 has 12 (icon "w2").
// XP needed for the next level: 100 at level 1, 200 at level 2, ...
class GamePanelFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        // Clears static state left by an earlier test before the new scene is built, so old
        // listeners cannot react to it.
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("hud");
        engine::Scene::SetCurrent(scene.get());

        PropertySet level;
        level.PlayerPropertyType = PropertyType::Level;
        // The curve is keyed by the level to be reached and rises by 100 per level. Going from
        // level 2 to 3 reads it at 3, which gives 100 + 100 = 200.
        level.BalanceCurve = engine::Curve::Linear({{2, 100}, {12, 1100}});
        gameStorage.gameParameters.Balance.playerPropertySets = {level};
        gameStorage.gameParameters.Balance.playerStorageSO = &playerStorage;
        // The two storages point at each other, since the balance also holds the player storage.
        // Both are members, so the addresses stay valid throughout the test.
        playerStorage.gameStorageSO = &gameStorage;
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        levelStorage.playerStorageSO = &playerStorage;
        levelStorage.worldPairs = {World(WorldType::World_01, "w1", 5),
                                   World(WorldType::World_02, "w2", 12)};

        // Stands in for a prefab: the progression panel asks for it by this name, so the two
        // strings must match. It is registered before the batch ends, so it is available once
        // hooks run.
        scene->RegisterTemplate("Division", [](engine::Scene& s, engine::Transform* parent) {
            engine::GameObject* root = s.CreateGameObject("Division", parent);
            root->AddComponent<engine::RectTransform>();
            auto* division = root->AddComponent<LevelDivision>();
            division->layoutElement = root->AddComponent<engine::LayoutElement>();
            division->imageDivision =
                s.CreateGameObject("Reached", &root->transform())->AddComponent<engine::Image>();
            division->imageCurrency =
                s.CreateGameObject("Current", &root->transform())->AddComponent<engine::Image>();
            return root;
        });
        // The profile view finds this one under the name it holds as its item prefab.
        scene->RegisterTemplate("Badge", [](engine::Scene& s, engine::Transform* parent) {
            engine::GameObject* root = s.CreateGameObject("Badge", parent);
            auto* item = root->AddComponent<TitleXPItem>();
            item->rectTransform = root->AddComponent<engine::RectTransform>();
            item->canvasGroup = root->AddComponent<engine::CanvasGroup>();
            item->xpText =
                s.CreateGameObject("Label", &root->transform())->AddComponent<engine::Text>();
            return root;
        });

        // The parts are created piece by piece and point at one another. Without the batch, hooks
        // could run on a component whose fields are still null.
        scene->BeginBatch();
        scene->CreateGameObject("UI")->AddComponent<UIController>();
        BuildGamePanel();
        BuildTraining();
        BuildInfoBar();
        // Both calls come after the builders because they pass on what those created: the joystick
        // comes from the game panel and the zone from the training part.
        panel->Construct(joystick, nullptr);
        infoBar->Construct(training);
        scene->EndBatch();
    }
    void TearDown() override {
        // Must be explicit. Members are destroyed in reverse order of declaration, so the storages
        // would otherwise go before the scene whose components still point at them.
        scene.reset();
        // The current scene is a plain pointer, which would be left pointing at the destroyed
        // scene.
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }

    // Levels are numbered from 1, so icon "w1" with 5 levels gives "w1_level_1" to "w1_level_5". A
    // count of 0 gives a world without levels.
    static WorldPair World(WorldType type, const char* icon, int levels) {
        WorldPair pair;
        pair.WorldType = type;
        pair.Icon = icon;
        for (int i = 1; i <= levels; ++i)
            pair.levels.push_back(std::string(icon) + "_level_" + std::to_string(i));
        return pair;
    }
    // A null parent makes a root object.
    engine::GameObject* Make(const char* name, engine::GameObject* parent) {
        return scene->CreateGameObject(name, parent ? &parent->transform() : nullptr);
    }
    // Takes the parent first and the name second, the other way round from the helper it calls.
    template <typename T>
    T* Child(engine::GameObject* parent, const char* name) {
        return Make(name, parent)->AddComponent<T>();
    }

    void BuildGamePanel() {
        engine::GameObject* root = Make("GamePanel", nullptr);
        panel = root->AddComponent<GamePanelController>();
        panel->levelStorageSO = &levelStorage;
        engine::GameObject* container = Make("Container", root);
        // Starts hidden, so a test that sees it active knows that the panel opened it.
        container->SetActive(false);
        panel->panelContainer = &container->transform();
        joystick = Child<engine::Joystick>(container, "Joystick");
        engine::GameObject* move = Make("MoveHint", container);
        // The move hint is hidden twice, by its inactive object and by alpha 0. The attack hint
        // below stays active and is hidden by its alpha alone.
        move->SetActive(false);
        panel->moveTutorialContainer = move->AddComponent<engine::CanvasGroup>();
        panel->moveTutorialContainer->alpha = 0.f;
        panel->attackTutorialContainer = Child<engine::CanvasGroup>(container, "AttackHint");
        panel->attackTutorialContainer->alpha = 0.f;

        engine::GameObject* strip = Make("LevelProgression", container);
        progression = strip->AddComponent<LevelProgressionPanel>();
        progression->playerStorageSO = &playerStorage;
        progression->levelStorageSO = &levelStorage;
        progression->levelDivisionPrefab = "Division";
        // The panel component sits on the outer object and this child holds what is seen, so the
        // strip can be hidden while the component's object stays active.
        engine::GameObject* shown = Make("Strip", strip);
        progression->container = &shown->transform();
        progression->divisionsContainer = &Make("Divisions", shown)->transform();
        progression->levelText = Child<engine::Text>(shown, "LevelText");
        progression->worldImage = Child<engine::Image>(shown, "WorldIcon");
        progression->worldNextImage = Child<engine::Image>(shown, "NextWorldIcon");
        panel->levelProgressionPanel = progression;
    }

    void BuildTraining() {
        engine::GameObject* root = Make("Training", nullptr);
        training = root->AddComponent<TrainingZone>();
        // Switched off inside the batch, before hooks get to run. The slots below are treated the
        // same way.
        training->SetEnabled(false);  // only its count of open slots is used here
        // Taken by reference, because the part keeps the record's address. A copy would leave it
        // pointing at a variable that ends with the loop pass.
        for (RoomPartData& record : slotRecords) {
            engine::GameObject* slot = Make("Slot", root);
            auto* part = slot->AddComponent<RoomPart>();
            part->PartData = &record;
            auto* trainingSlot = slot->AddComponent<TrainingSlot>();
            trainingSlot->ParentRoomPart = part;
            trainingSlot->SetEnabled(false);
            training->slots.push_back(trainingSlot);
        }
    }

    void BuildInfoBar() {
        engine::GameObject* root = Make("InfoBar", nullptr);
        infoBar = root->AddComponent<InfoBarController>();
        engine::GameObject* container = Make("Container", root);  // active: enabling hides it
        infoBar->container = &container->transform();
        engine::GameObject* top = Make("TopBar", container);
        topBar = top->AddComponent<engine::RectTransform>();
        // A known starting place, so that a test can tell whether the bar has moved.
        topBar->anchoredPosition = engine::Vec2(0.f, -128.f);
        infoBar->topBarContainer = topBar;

        engine::GameObject* counterObject = Make("MutantsCounter", top);
        counter = counterObject->AddComponent<MutantsCounterView>();
        counter->playerStorageSO = &playerStorage;
        counter->canvasGroup = counterObject->AddComponent<engine::CanvasGroup>();
        // Starts fully transparent, so a later rise in alpha must come from the code under test.
        counter->canvasGroup->alpha = 0.f;
        counter->mutantsCounterText = Child<engine::Text>(counterObject, "Count");
        infoBar->mutantsCounterView = counter;

        engine::GameObject* profileObject = Make("Profile", top);
        profile = profileObject->AddComponent<ProfileView>();
        profile->playerStorageSO = &playerStorage;
        profile->gameStorageSO = &gameStorage;
        engine::GameObject* main = Make("Main", profileObject);
        profile->mainContainer = &main->transform();
        profile->levelText = Child<engine::Text>(main, "Level");
        profile->sliderProgress = Child<engine::Slider>(main, "Bar");
        profile->xpCounterText = Child<engine::Text>(main, "Counter");
        // The badges hang beside the main container and not inside it, so hiding that one does not
        // hide them.
        profile->titleXPContainer = &Make("Badges", profileObject)->transform();
        profile->titleXPItemPrefab = "Badge";
    }

    PlayerData& Data() { return *playerStorage.ConcretePlayerData(); }
    void Step(float seconds) {
        // Adding a half rounds to the nearest frame, so a product just below a whole number does
        // not lose one. A quarter of a second gives 15 frames, and anything under half a frame
        // runs none.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i)
            scene->Step(kDt);
    }
    // A null pointer counts as not active, so a test may ask about something that was never
    // created.
    static bool Active(const engine::Transform* t) { return t && t->gameObject().activeSelf(); }
    static bool Active(const engine::Component* c) { return c && c->gameObject().activeSelf(); }
    bool InfoBarShown() const { return Active(infoBar->container); }
    // Opens the first `count` training slots (their part records say Unlocked).
    void OpenSlots(int count) {
        // Writes every record, so a smaller count also closes slots opened before. With 2, the
        // first two are unlocked and the third locked. A count of 0 locks all, and one above 3
        // opens all three.
        for (int i = 0; i < static_cast<int>(std::size(slotRecords)); ++i)
            slotRecords[i].SetPartState(i < count ? RoomState::Unlocked : RoomState::Locked);
    }
    void Recruit(MutantType type) {
        Data().MutantsData.GetMutantData(type).SetAvialableStatus(true);
    }
    // The divisions shown, in pool order.
    std::vector<LevelDivision*> ShownDivisions() const {
        std::vector<LevelDivision*> shown;
        // The pool can also hold divisions that are not in use, so its size is not the number
        // shown. Only busy ones are returned.
        for (LevelDivision* d : progression->levelDivisions) {
            if (d->IsBusy())
                shown.push_back(d);
        }
        return shown;
    }

    // Declared first, so it exists before the set-up runs and also catches what is logged while
    // the scene is built.
    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene;
    GameStorage gameStorage;
    PlayerStorage playerStorage;
    LevelStorage levelStorage;
    // One record per training slot. The parts keep the addresses, so changing a record here
    // changes what the zone counts.
    RoomPartData slotRecords[3];
    // Borrowed pointers filled by the builders. The scene owns the objects, so these must not be
    // used after tear-down.
    GamePanelController* panel = nullptr;
    engine::Joystick* joystick = nullptr;
    LevelProgressionPanel* progression = nullptr;
    TrainingZone* training = nullptr;
    InfoBarController* infoBar = nullptr;
    engine::RectTransform* topBar = nullptr;
    MutantsCounterView* counter = nullptr;
    ProfileView* profile = nullptr;
};
