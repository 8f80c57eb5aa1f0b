/*
 * Runs the mutant upgrade panel inside a small scene built in code and checks what the player
 * would see against what the save ends up holding. The fixture wires storages, tutorial, training
 * slots, preview stage and UI in one batch, then hands the collaborators over through Construct. A
 * test first edits the save, then shows the panel through UIController, presses buttons and
 * advances the scene by fixed frames. Fades, bar movement and icon flights progress with those
 * frames, so a check made before stepping sees only the immediate effects. Static state shared
 * between tests is reset before and after each one.
 */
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
#include "engine/platform/Vibrator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/BodiesStorage.h"
#include "game/combat/BodyRenderer.h"
#include "game/combat/DummyBody.h"
#include "game/combat/MaterialsStorage.h"
#include "game/combat/TrainingSlot.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/GameStorage.h"
#include "game/frame/Installer.h"
#include "game/frame/UIController.h"
#include "game/hub/RoomPart.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/progress/RoomPartData.h"
#include "game/tutorial/BuyNewSlotTutorialTarget.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/UpgradeMutantTutorialTarget.h"
#include "game/ui/AnimationImage.h"
#include "game/ui/InventoryItemView.h"
#include "game/ui/InventoryList.h"
#include "game/ui/InventoryScreenAnimation.h"
#include "game/ui/ObjectRenderer.h"
#include "game/ui/RefusalFeedback.h"
#include "game/ui/SlotCard.h"
#include "game/ui/UpgradeMutantsPanel.h"

namespace {

using engine::GameObject;

// The mutant panel as the scene has it, with everything it talks to:
//   three training slots (parts 0..2 of the Training room) priced 0, 50 and 200;
//   DNA prices: Wolverine 50 / 100 / 150 for levels 1 / 2 / 3, Angel a flat 40;
//   preview bodies for Wolverine and Angel (inactive, as in the scene) and the dummy;
//   a tutorial of two steps: buy a slot (1), then pay DNA to a Wolverine (2);
//   the inventory counters with a DNA counter and the layer of flying icons.
class MutantUpgradeTest : public ::testing::Test {
protected:
    // Step() counts frames with its own factor of 60, so changing this value alone would make
    // every wait in the tests last a different scene time.
    static constexpr float kDt = 1.f / 60.f;

    // The order matters: statics are reset before the vibrator and the scene are installed, and
    // the player data is set before Data() dereferences it. The 100 money pays for the slot of 50
    // but not for the one of 200, which the purchase and refusal tests rely on.
    void SetUp() override {
        engine::Statics::ResetAll();
        engine::Vibrator::Install(vibrator);
        scene = std::make_unique<engine::Scene>("mutants");
        engine::Scene::SetCurrent(scene.get());
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        playerStorage.gameStorageSO = &gameStorage;
        Data().Inventory.AddResource(ResourceType::Money, 100);

        // Prefab for the flying icons. InventoryScreenAnimation refers to it by the string "Icon",
        // so the name here and animationImagePrefab in BuildInterface must stay equal. The
        // component gets pointers to its own rect and image, because nothing else wires them.
        scene->RegisterTemplate("Icon", [](engine::Scene& s, engine::Transform* parent) {
            GameObject* icon = s.CreateGameObject("Icon", parent);
            auto* image = icon->AddComponent<AnimationImage>();
            image->rectTransform = icon->AddComponent<engine::RectTransform>();
            image->image = icon->AddComponent<engine::Image>();
            return icon;
        });

        // Components receive their fields only after AddComponent returns, and some references
        // cross from one builder to another, so all the wiring sits inside one batch.
        // BuildInterface must come after BuildBodies, since it copies the bodies pointer into the
        // card.
        scene->BeginBatch();
        scene->CreateGameObject("UI")->AddComponent<UIController>();
        installer = scene->CreateGameObject("Installer")->AddComponent<Installer>();
        BuildTutorial();
        BuildBodies();
        BuildTraining();
        BuildInterface();
        scene->EndBatch();

        // Dependencies are passed by hand once the batch is closed. These calls use pointers
        // filled by all four builders, so they cannot move above them.
        Installer::Instance = installer;
        panel->Construct(zone, tutorial);
        card->Construct(stage, tutorial, flights);
        buyStep->Construct(tutorial);
        upgradeStep->Construct(tutorial);
    }
    // The scene goes first, while the current-scene pointer, the vibrator and the statics are
    // still in place for code that runs as components are destroyed. The pointer is cleared right
    // after, so it does not dangle into the next test.
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Vibrator::Install(std::make_shared<engine::NullVibrator>());
        engine::Statics::ResetAll();
    }

    // The lower Priority is the current step as long as it is not completed: buying (1) comes
    // before paying DNA (2). One test sets the second to 0 to swap them.
    void BuildTutorial() {
        GameObject* root = scene->CreateGameObject("Tutorial");
        tutorial = root->AddComponent<TutorialController>();
        buyStep = Child<BuyNewSlotTutorialTarget>(*root, "BuySlot");
        upgradeStep = Child<UpgradeMutantTutorialTarget>(*root, "PayDNA");
        buyStep->Priority = 1;
        upgradeStep->Priority = 2;
        // The casts give both list elements the same type; without them the braced list holds two
        // different pointer types and the loop does not compile.
        for (TutorialTarget* step :
             {static_cast<TutorialTarget*>(buyStep), static_cast<TutorialTarget*>(upgradeStep)}) {
            step->playerStorageSO = &playerStorage;
            step->CompleteTargetPriority = -1;
            tutorial->tutorialTargets.push_back(step);
        }
    }
    // Each kind gets four materials named after kind and level, so a test can read the level off
    // the mesh: a level 3 Wolverine must wear "Wolverine/L3". Entries are pushed from level 1 up,
    // so level n sits at index n - 1.
    void BuildBodies() {
        GameObject* root = scene->CreateGameObject("Storages");
        materials = root->AddComponent<MaterialsStorage>();
        for (MutantType kind : {MutantType::Wolverine, MutantType::Angel}) {
            MutantMaterialsPreset preset;
            preset.MutantType = kind;
            for (int level = 1; level <= 4; ++level)
                preset.levelMaterials.push_back(std::string(ToString(kind)) + "/L" +
                                                std::to_string(level));
            materials->MutantsMaterials.presets.push_back(preset);
        }
        bodies = root->AddComponent<BodiesStorage>();
        for (MutantType kind : {MutantType::Wolverine, MutantType::Angel}) {
            GameObject* body = scene->CreateGameObject(std::string(ToString(kind)) + "Preview",
                                                       &root->transform());
            // The offset is deliberately not zero: the preview test expects the copy at the
            // origin, which would prove nothing if the source stood there too.
            body->transform().SetLocalPosition(engine::Vec3(0.f, 1.f, 0.f));
            auto* mesh = body->AddComponent<engine::MeshRenderer>();
            mesh->shape = engine::PrimitiveShape::Capsule;
            // A name outside the level materials, so a test can tell that the source body was not
            // recoloured when its copy was.
            mesh->material = "Original";
            // A child object, there to show that the preview copies the whole hierarchy and not
            // only the root.
            GameObject* horn = scene->CreateGameObject("Horn", &body->transform());
            horn->transform().SetLocalPosition(engine::Vec3(0.f, 0.9f, 0.f));
            horn->AddComponent<engine::MeshRenderer>()->shape = engine::PrimitiveShape::Cone;
            auto* renderer = body->AddComponent<BodyRenderer>();
            renderer->playerStorageSO = &playerStorage;
            renderer->materialsStorageSO = materials;
            renderer->mainMeshRenderer = mesh;
            renderer->MutantType = kind;
            bodies->bodyRenderers.push_back(renderer);
            // The source stays inactive, so a copy is visible only if the stage activates it.
            body->SetActive(false);
        }
        GameObject* dummy = scene->CreateGameObject("DummyPreview", &root->transform());
        // The dummy's material differs from those of the mutants, which lets a test recognise its
        // copy on the stage.
        dummy->AddComponent<engine::MeshRenderer>()->material = "Dead";
        bodies->DummyBody = dummy->AddComponent<DummyBody>();
        dummy->SetActive(false);

        GameObject* stageObject = scene->CreateGameObject("Stage");
        stage = stageObject->AddComponent<ObjectRenderer>();
        stage->cameraTransform =
            &scene->CreateGameObject("Camera", &stageObject->transform())->transform();
        stage->contentTransform =
            &scene->CreateGameObject("Content", &stageObject->transform())->transform();
    }
    // A part's Index equals its slot's position in the zone, and OpenSlot uses the same number to
    // find the part in the save. If the two drifted apart, tests would unlock a different slot
    // from the one they look at.
    void BuildTraining() {
        GameObject* root = scene->CreateGameObject("Training");
        zone = root->AddComponent<TrainingZone>();
        zone->playerStorageSO = &playerStorage;
        // With the starting 100 money these give a free slot, one that can be bought (leaving 50)
        // and one that is out of reach both before and after that purchase.
        const int prices[] = {0, 50, 200};
        for (int i = 0; i < 3; ++i) {
            GameObject* slotObject =
                scene->CreateGameObject("Slot" + std::to_string(i), &root->transform());
            auto* part = slotObject->AddComponent<RoomPart>();
            part->playerStorageSO = &playerStorage;
            part->Index = i;
            auto* slot = slotObject->AddComponent<TrainingSlot>();
            slot->Price = prices[i];
            slot->ParentRoomPart = part;
            zone->slots.push_back(slot);
        }
    }
    // Rect() is used where a position or a RectTransform is wanted, Child() where only the
    // component matters. The price texts need a RectTransform because the refusal test reads their
    // anchoredPosition.
    void BuildInterface() {
        GameObject* canvas = scene->CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>()->sizeDelta = engine::Vec2(1080.f, 1920.f);
        canvas->AddComponent<engine::Canvas>();

        GameObject* counters = Rect(*canvas, "Counters", {0.f, 800.f});
        inventory = counters->AddComponent<InventoryList>();
        inventory->playerStorageSO = &playerStorage;
        GameObject* dnaCounter = Rect(*counters, "DNA", {0.f, 0.f});
        auto* view = dnaCounter->AddComponent<InventoryItemView>();
        view->ResourceType = ResourceType::DNA;
        // The counter's target is a separate child object, so the view points at a transform other
        // than its own.
        view->RectTarget = &Rect(*dnaCounter, "Target", {0.f, 0.f})->transform();
        inventory->inventoryItems.push_back(view);

        GameObject* flying = Rect(*canvas, "Flying", {0.f, 0.f});
        flights = flying->AddComponent<InventoryScreenAnimation>();
        flights->containerImages = &flying->transform();
        flights->animationImagePrefab = "Icon";
        flights->inventoryList = inventory;

        GameObject* root = Rect(*canvas, "MutantPanel", {0.f, 0.f});
        panel = root->AddComponent<UpgradeMutantsPanel>();
        panel->playerStorageSO = &playerStorage;
        // The Wolverine line runs through (1, 50) and (3, 150), so level 2 lies halfway: 50 + 100
        // * (2 - 1) / (3 - 1) = 100. The 999 entry would show up in the price labels if a later
        // duplicate were picked.
        panel->mutantBalanceSets = {
            {MutantType::Angel, engine::Curve::Constant(40)},
            {MutantType::Wolverine, engine::Curve::Linear({{1, 50}, {3, 150}})},
            {MutantType::Wolverine, engine::Curve::Constant(999)},  // never used: first wins
        };
        GameObject* container = Rect(*root, "Container", {0.f, 0.f});
        // Showing and hiding switches this container while the panel's own object stays active.
        // The card beneath it is therefore enabled afresh each time the panel is shown.
        container->SetActive(false);
        panel->container = &container->transform();

        GameObject* cardObject = Rect(*container, "Card", {0.f, 0.f});
        card = cardObject->AddComponent<SlotCard>();
        card->playerStorageSO = &playerStorage;
        card->bodiesStorageSO = bodies;
        card->canvasGroup = cardObject->AddComponent<engine::CanvasGroup>();
        GameObject* mutantFace = Rect(*cardObject, "MutantFace", {0.f, 0.f});
        GameObject* slotFace = Rect(*cardObject, "SlotFace", {0.f, 0.f});
        card->containerMutant = &mutantFace->transform();
        card->containerAddSlot = &slotFace->transform();
        card->nameText = Child<engine::Text>(*mutantFace, "Name");
        card->collectedText =
            Rect(*mutantFace, "Collected", {0.f, -80.f})->AddComponent<engine::Text>();
        card->sliderProgress = Child<engine::Slider>(*mutantFace, "Progress");
        // Three stars serve four levels: the number lit is the level minus one, so level 1 lights
        // none and level 4 lights all three.
        for (int i = 0; i < 3; ++i)
            card->activeStarImages.push_back(
                Child<engine::Image>(*mutantFace, ("Star" + std::to_string(i)).c_str()));
        card->imageDNATransform = &Rect(*mutantFace, "DNAIcon", {-300.f, -200.f})->transform();
        GameObject* action = Rect(*cardObject, "Action", {0.f, -500.f});
        card->buttonInteract = action->AddComponent<engine::Button>();
        // Stands for a listener already on the button before the card sets up its own. Tests
        // expect the count to stay at zero, so the card has to replace listeners and not add to
        // them; the panel's three buttons below get the same treatment.
        card->buttonInteract->onClick.AddListener([this] { ++strayClicks; });
        card->buttonInteractText = Rect(*action, "Label", {0.f, 0.f})->AddComponent<engine::Text>();
        card->buttonIcon = Child<engine::Image>(*action, "Icon");
        card->handImage = Child<engine::Image>(*action, "Hand");
        card->iconDNA = "icon_dna";
        card->iconMoney = "icon_money";
        panel->slotCard = card;

        GameObject* next = Rect(*container, "Next", {450.f, 0.f});
        panel->buttonNextSlot = next->AddComponent<engine::Button>();
        panel->rightHandImage = Child<engine::Image>(*next, "Hand");
        panel->buttonPreviousSlot = Child<engine::Button>(*container, "Previous");
        panel->buttonClose = Child<engine::Button>(*container, "Close");
        for (engine::Button* b :
             {panel->buttonNextSlot, panel->buttonPreviousSlot, panel->buttonClose})
            b->onClick.AddListener([this] { ++strayClicks; });
    }

    // Makes a named child carrying one component and returns the component; the scene owns both.
    template <typename T>
    T* Child(GameObject& parent, const char* name) {
        return scene->CreateGameObject(name, &parent.transform())->AddComponent<T>();
    }
    // Returns the object and not the rect, so callers can add further components or use it as a
    // parent.
    GameObject* Rect(GameObject& parent, const char* name, engine::Vec2 at) {
        GameObject* made = scene->CreateGameObject(name, &parent.transform());
        auto* rect = made->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = engine::Vec2(100.f, 100.f);
        return made;
    }
    PlayerData& Data() { return *playerStorage.ConcretePlayerData(); }
    // Rounds to the nearest whole frame so float error cannot drop one: 0.35 s gives about 21 +
    // 0.5, cut to 21 frames. Passing kDt runs exactly one frame, and anything clearly below half a
    // frame runs none.
    void Step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i)
            scene->Step(kDt);
    }
    // A recruited mutant of the save.
    MutantData& Recruit(MutantType kind, int level, int collectedDNA = 0) {
        // The returned reference points into the save. Tests compare its address with the panel's
        // presets and keep it while recruiting other kinds, but it is dead once mutantDatas is
        // cleared, so looping tests recruit again in each round.
        MutantData& m = Data().MutantsData.GetMutantData(kind);
        m.SetAvialableStatus(true);
        m.Level = level;
        // Set replaces the amount already paid towards the next level instead of adding to it.
        m.GetCollectedResource(ResourceType::DNA).Set(collectedDNA);
        return m;
    }
    // Unlocks the part directly in the save, with no price taken and no tutorial step completed.
    // Tests do this before showing the panel, which assigns mutants to pages at that moment.
    void OpenSlot(int index) {
        Data()
            .Rooms.GetRoomData(RoomType::Training)
            .GetRoomPart(index)
            .SetPartState(RoomState::Unlocked);
    }
    int DNA() { return Data().Inventory.GetResourceCount(ResourceType::DNA); }
    int Money() { return Data().Inventory.GetResourceCount(ResourceType::Money); }
    // Looks at the object's own flag only: a face can count as shown while the container above it
    // is hidden.
    bool Shown(engine::Transform* t) const { return t->gameObject().activeSelf(); }
    // Counts enabled Image components; the star objects themselves are not switched off.
    int LitStars() const {
        int n = 0;
        for (engine::Image* star : card->activeStarImages)
            n += star->enabled() ? 1 : 0;
        return n;
    }
    // Counts the busy icons and not the length of the list, so an icon that has landed no longer
    // counts even if it is still listed.
    int IconsInFlight() const {
        int n = 0;
        for (AnimationImage* icon : flights->animationImages)
            n += icon->IsBusy() ? 1 : 0;
        return n;
    }
    // Leaves the card fully faded in on the first page. A test that wants to look inside the fade
    // must request the panel itself and step in smaller pieces.
    void Open() {
        UIController::RequestShowAlone(UIPanelType::UpgradeMutants);
        Step(0.5f);  // faded out (0.2 s) and in (0.3 s)
    }

    engine::LogCapture log;
    // Shared so that the fixture can still read the recorded vibrations after handing the object
    // to the engine.
    std::shared_ptr<engine::RecordingVibrator> vibrator =
        std::make_shared<engine::RecordingVibrator>();
    // Declared before the two storages, so plain member destruction would destroy them first,
    // while components still hold pointers to them. TearDown avoids that by resetting the scene
    // explicitly.
    std::unique_ptr<engine::Scene> scene;
    GameStorage gameStorage;
    PlayerStorage playerStorage;
    // The raw pointers from here on are filled by SetUp and refer to objects owned by the scene;
    // they dangle once TearDown has reset it.
    Installer* installer = nullptr;
    TutorialController* tutorial = nullptr;
    BuyNewSlotTutorialTarget* buyStep = nullptr;
    UpgradeMutantTutorialTarget* upgradeStep = nullptr;
    MaterialsStorage* materials = nullptr;
    BodiesStorage* bodies = nullptr;
    ObjectRenderer* stage = nullptr;
    TrainingZone* zone = nullptr;
    InventoryList* inventory = nullptr;
    InventoryScreenAnimation* flights = nullptr;
    UpgradeMutantsPanel* panel = nullptr;
    SlotCard* card = nullptr;
    int strayClicks = 0;
};

// Follows the fade in pieces: at 0.1 s the card is still fading out, at 0.25 s the new page is
// filled in and partly visible, and at 0.55 s it is opaque.
TEST_F(MutantUpgradeTest, PagesWrapRoundAndFadeTheCardOutAndIn) {
    OpenSlot(0);
    Recruit(MutantType::Wolverine, 1);
    UIController::RequestShowAlone(UIPanelType::UpgradeMutants);
    EXPECT_TRUE(Shown(panel->container));
    // Closed slots get a page as well: only slot 0 is open here, yet there are three presets.
    ASSERT_EQ(panel->slotPresets.size(), 3u);
    EXPECT_EQ(panel->currencySlotIndex, 0);
    EXPECT_FLOAT_EQ(card->canvasGroup->alpha, 0.f) << "the card starts hidden when enabled";
    Step(0.1f);
    EXPECT_EQ(card->nameText->text, "") << "not configured before the fade-out ends";
    Step(0.15f);
    EXPECT_EQ(card->nameText->text, "Wolverine");
    EXPECT_LT(card->canvasGroup->alpha, 1.f);
    Step(0.3f);
    EXPECT_FLOAT_EQ(card->canvasGroup->alpha, 1.f);

    // Previous on the first page shows the last; next on the last shows the first.
    ASSERT_TRUE(panel->buttonPreviousSlot->Click());
    // The index moves at the click, ahead of the fade; the card's content follows only once the
    // fade-out is over.
    EXPECT_EQ(panel->currencySlotIndex, 2);
    Step(0.1f);
    EXPECT_GT(card->canvasGroup->alpha, 0.f);
    EXPECT_LT(card->canvasGroup->alpha, 1.f);
    EXPECT_TRUE(Shown(card->containerMutant)) << "the old face stays while fading out";
    Step(0.5f);
    EXPECT_TRUE(Shown(card->containerAddSlot));
    EXPECT_EQ(card->buttonInteractText->text, "200");
    EXPECT_FLOAT_EQ(card->canvasGroup->alpha, 1.f);
    ASSERT_TRUE(panel->buttonNextSlot->Click());
    EXPECT_EQ(panel->currencySlotIndex, 0);
    // Pressed with no frame since the previous click, so the page turns twice, from 2 to 0 to 1,
    // and after one fade the card must show the last page chosen.
    ASSERT_TRUE(panel->buttonNextSlot->Click());
    EXPECT_EQ(panel->currencySlotIndex, 1);
    Step(0.5f);
    EXPECT_EQ(card->buttonInteractText->text, "50");

    // Closing goes back to the game panel; showing again starts over at the first page.
    ASSERT_TRUE(panel->buttonClose->Click());
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    EXPECT_FALSE(Shown(panel->container));
    EXPECT_EQ(strayClicks, 0) << "the scene's listeners were replaced";
    // Four accepted clicks (previous, next, next, close) at 15 ms each make the 60 ms.
    EXPECT_EQ(vibrator->Count(engine::RecordingVibrator::Kind::Duration), 4);
    EXPECT_EQ(vibrator->TotalMilliseconds(), 60);
    // The panel was closed on page 1, so page 0 here shows that the index is reset and not
    // remembered.
    Open();
    EXPECT_EQ(panel->currencySlotIndex, 0);
    EXPECT_EQ(card->nameText->text, "Wolverine");
}

// Opened slots take recruits in the order of the save, skipping entries that are not recruited.
// Looking up Storm is enough to put an entry ahead of the two recruits.
TEST_F(MutantUpgradeTest, PagesHoldEachRecruitedMutantOnceAndSlotsWithoutOneShowAvialable) {
    // Save order: an enemy kind met in battle (never recruited) before the two recruits.
    Data().MutantsData.GetMutantData(MutantType::Storm);
    MutantData& wolverine = Recruit(MutantType::Wolverine, 2);
    MutantData& angel = Recruit(MutantType::Angel, 1);
    OpenSlot(0);
    OpenSlot(1);
    OpenSlot(2);
    // The same slot is listed twice, which gives a further opened page without another room part.
    zone->slots.push_back(zone->slots[1]);  // a fourth opened page with no mutant left
    Open();

    ASSERT_EQ(panel->slotPresets.size(), 4u);
    EXPECT_EQ(panel->slotPresets[0].Mutant, &wolverine);
    EXPECT_EQ(panel->slotPresets[1].Mutant, &angel) << "a recruit is never hidden by a stranger";
    struct Case {
        const char* name;
        bool mutantFace;
        const char* button;
        bool pressable;
    };
    // Added after the panel was opened, which works because each page below is redrawn by hand.
    // Ten is less than either price (100 and 40), yet "Upgrade" is pressable, since DNA may be
    // paid in parts.
    Data().Inventory.AddResource(ResourceType::DNA, 10);
    const Case pages[] = {
        {"Wolverine", true, "Upgrade", true},
        {"Angel", true, "Upgrade", true},
        {nullptr, false, "Avialable", false},
        {nullptr, false, "Avialable", false},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        panel->currencySlotIndex = static_cast<int>(i);
        // Calling this directly fills the card at once, so no fade has to be stepped through.
        panel->OnChangeCard();
        EXPECT_EQ(Shown(card->containerMutant), pages[i].mutantFace);
        EXPECT_EQ(Shown(card->containerAddSlot), !pages[i].mutantFace);
        if (pages[i].name) {
            EXPECT_EQ(card->nameText->text, pages[i].name);
        }
        EXPECT_EQ(card->buttonInteractText->text, pages[i].button);
        EXPECT_EQ(card->buttonInteract->interactable, pages[i].pressable);
        EXPECT_EQ(card->buttonIcon->sprite, pages[i].mutantFace ? "icon_dna" : "icon_money");
    }
    // Pages without a mutant still hold a valid pointer, to data of kind None, so code reading a
    // preset finds a kind there and not null.
    for (size_t i = 2; i < 4; ++i)
        EXPECT_EQ(panel->slotPresets[i].Mutant->MutantType, MutantType::None);
}

// Starts with no open slot and no recruit, so all pages are for sale and the buy step is the
// current one.
TEST_F(MutantUpgradeTest, BuyingASlotTakesItsPriceOpensThePartAndCompletesTheTutorialStep) {
    Open();
    // The free first slot with the tutorial at its buy step: the hand is on the card's button.
    EXPECT_EQ(card->buttonInteractText->text, "Free");
    // The free slot is offered by the hand, while on the slot of 50 the hand points onward to the
    // next page, although 50 could be paid.
    EXPECT_TRUE(card->buttonInteract->interactable);
    EXPECT_TRUE(card->handImage->enabled());
    EXPECT_FALSE(panel->rightHandImage->enabled());

    // On a priced slot the hand moves to the next-slot button.
    panel->buttonNextSlot->Click();
    Step(0.5f);
    EXPECT_EQ(card->buttonInteractText->text, "50");
    EXPECT_FALSE(card->handImage->enabled());
    EXPECT_TRUE(panel->rightHandImage->enabled());

    RoomPart* part = zone->slots[1]->ParentRoomPart;
    ASSERT_TRUE(card->buttonInteract->Click());
    EXPECT_EQ(strayClicks, 0);
    EXPECT_EQ(Money(), 50);
    // An ASSERT because the next line dereferences the pointer.
    ASSERT_NE(part->PartData, nullptr);
    EXPECT_EQ(part->PartData->PartState, RoomState::Unlocked);
    EXPECT_TRUE(zone->slots[1]->IsOpened());
    EXPECT_TRUE(buyStep->IsCompleted);
    EXPECT_FALSE(upgradeStep->IsCompleted);
    EXPECT_EQ(tutorial->GetTutorialTarget(), upgradeStep);
    EXPECT_FALSE(panel->rightHandImage->enabled()) << "the step is done";
    // The card stays on the slot face until the panel is shown again.
    EXPECT_TRUE(Shown(card->containerAddSlot));
    // The label and the button change within the click itself; no frame is stepped in between.
    EXPECT_EQ(card->buttonInteractText->text, "Avialable");
    EXPECT_FALSE(card->buttonInteract->interactable);
    EXPECT_FALSE(card->buttonInteract->Click());
    EXPECT_EQ(Money(), 50);
    // Two accepted clicks, next and buy, at 15 ms each. The press on the already opened slot adds
    // nothing.
    EXPECT_EQ(vibrator->TotalMilliseconds(), 30);

    // 200 with 50 held: the button is the only guard and it is off.
    panel->buttonNextSlot->Click();
    Step(0.5f);
    EXPECT_EQ(card->buttonInteractText->text, "200");
    EXPECT_FALSE(card->buttonInteract->Click());
    EXPECT_EQ(Money(), 50);

    // Shown again with a recruit, the bought slot holds it.
    Recruit(MutantType::Wolverine, 1);
    // Slot 0 was never bought and stays closed, so the only recruit goes to the first opened slot,
    // which is page 1.
    Open();
    panel->buttonNextSlot->Click();
    Step(0.5f);
    EXPECT_TRUE(Shown(card->containerMutant));
    EXPECT_EQ(card->nameText->text, "Wolverine");
}

TEST_F(MutantUpgradeTest, BuyingOutsideTheBuyStepLeavesTheTutorialAlone) {
    upgradeStep->Priority = 0;  // the DNA step comes first
    Open();
    // The click really buys the slot, at price 0. The buy step stays open because completion is
    // granted only while it is the current step.
    ASSERT_TRUE(card->buttonInteract->Click());
    EXPECT_EQ(Money(), 100) << "free";
    EXPECT_TRUE(zone->slots[0]->IsOpened());
    EXPECT_FALSE(buyStep->IsCompleted);
    EXPECT_FALSE(card->handImage->enabled());
}

// A press pays the smaller of what is held and what is missing. With 50 missing, 30 held moves 50
// to 80 of 100; 50 held reaches the level and restarts at 0 of 150; 200 held still pays only 50,
// so one press buys at most one level and 150 DNA remain.
TEST_F(MutantUpgradeTest, DNAIsPaidInInstalmentsUntilTheLevelIsReached) {
    struct Case {
        int held;
        int paid;
        int level;
        const char* label;
        float bar;
        int stars;
    };
    // Level 2 costs 100 and 50 is paid; level 3 costs 150.
    const Case cases[] = {
        {30, 30, 2, "80/100", 0.8f, 1},
        {50, 50, 3, "0/150", 0.f, 2},
        {200, 50, 3, "0/150", 0.f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // All rounds share one save, so mutants and resources are emptied first; otherwise the
        // progress of the previous round would carry over.
        Data().MutantsData.mutantDatas.clear();
        Data().Inventory.Clear();
        Data().Inventory.AddResource(ResourceType::DNA, c.held);
        MutantData& wolverine = Recruit(MutantType::Wolverine, 2, 50);
        OpenSlot(0);
        Open();
        EXPECT_EQ(card->collectedText->text, "50/100");
        EXPECT_FLOAT_EQ(card->sliderProgress->value(), 0.5f);
        EXPECT_EQ(LitStars(), 1);

        int changes = 0;
        int levelChanges = 0;
        // Declared after the counters its handlers capture by reference, so it is destroyed before
        // them.
        engine::Subscriptions subs;
        subs.Add(card->OnChangeCard, [&] { ++changes; });
        subs.Add(wolverine.OnChange, [&] { ++levelChanges; });
        ASSERT_TRUE(card->buttonInteract->Click());
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(DNA(), c.held - c.paid);
        EXPECT_EQ(wolverine.Level, c.level);
        // Expects one notice when the level rises and none for a partial payment: 0 for the first
        // case, 1 for the other two.
        EXPECT_EQ(levelChanges, c.level - 2);
        EXPECT_EQ(wolverine.GetCollectedResource(ResourceType::DNA).Count,
                  c.level == 2 ? 50 + c.paid : 0);
        EXPECT_EQ(card->collectedText->text, c.label);
        EXPECT_EQ(LitStars(), c.stars);
        // A single unit of DNA keeps the button pressable. After the three cases 0, 0 and 150 are
        // left, so only the last one stays on.
        EXPECT_EQ(card->buttonInteract->interactable, DNA() >= 1);
        // The label is right at once, but the bar glides to its new value, so it is read only
        // after this wait.
        Step(0.35f);
        EXPECT_FLOAT_EQ(card->sliderProgress->value(), c.bar);
        // The number of icons does not depend on the amount: paying 30 and paying 50 both send
        // five. They are still flying after 0.35 s and have landed a second later.
        EXPECT_EQ(IconsInFlight(), 5) << "five DNA icons fly from the counter to the card";
        Step(1.f);
        EXPECT_EQ(IconsInFlight(), 0);
        panel->Hide();
    }
    EXPECT_FALSE(upgradeStep->IsCompleted) << "the tutorial was at its buy step";
}

TEST_F(MutantUpgradeTest, TheLastLevelShowsMaxAndAPaymentCompletesTheDNAStepForAnyKind) {
    // Moves the tutorial straight to the DNA step, so a payment can complete it.
    buyStep->SetCompleted(true);
    Data().Inventory.AddResource(ResourceType::DNA, 500);
    Recruit(MutantType::Angel, 1);
    Recruit(MutantType::Wolverine, 4);
    OpenSlot(0);
    OpenSlot(1);
    Open();
    // The step's hand is only on the card of its kind.
    EXPECT_EQ(card->nameText->text, "Angel");
    // The Angel comes first in the save and so takes page 0; the step is tied to the Wolverine on
    // page 1, where the hand appears even though the button there is off.
    EXPECT_FALSE(card->handImage->enabled());
    panel->buttonNextSlot->Click();
    Step(0.5f);
    EXPECT_EQ(card->nameText->text, "Wolverine");
    EXPECT_EQ(card->buttonInteractText->text, "MAX");
    EXPECT_FALSE(card->buttonInteract->interactable);
    EXPECT_TRUE(card->handImage->enabled());
    EXPECT_EQ(LitStars(), 3);

    // Paying the Angel completes the Wolverine step all the same.
    panel->buttonPreviousSlot->Click();
    Step(0.5f);
    ASSERT_TRUE(card->buttonInteract->Click());
    // 500 minus the Angel's flat 40.
    EXPECT_EQ(DNA(), 460);
    EXPECT_EQ(Data().MutantsData.GetMutantData(MutantType::Angel).Level, 2);
    EXPECT_TRUE(upgradeStep->IsCompleted);
    EXPECT_TRUE(tutorial->IsTutorialCompleted());
    EXPECT_FALSE(card->handImage->enabled());
}

// A price that cannot be paid is written in the warning colour, and a press on it shakes it and
// asks for the refusal sound, taking nothing; pages with nothing for sale stay silent.
TEST_F(MutantUpgradeTest, APriceThatCannotBePaidIsRefusedWithAShakeAndASound) {
    struct Case {
        const char* page;
        int turns;       // the page turned to (the slots' prices are 0, 50, 200)
        int level;       // the recruited Wolverine's, held by the first page
        bool refused;    // the press shakes and sounds
        bool collected;  // the shaken price is the mutant's "collected/price", else the button's
    };
    // The fixture grants 100 money and no DNA. Two pages have a price that is out of reach; the
    // other two have a button that is off for another reason, so a press there must not count as a
    // refusal.
    const Case cases[] = {
        {"a slot of 200 with 100 money", 2, 2, true, false},
        {"a mutant below the top without DNA", 0, 2, true, true},
        {"an opened slot without a recruit", 1, 2, false, false},
        {"a mutant at the top", 0, 4, false, true},
    };
    const glm::vec4 w = gameStorage.GameParameters().ColorWarrning;
    const engine::Color warning{w.x, w.y, w.z, w.w};
    // Read before the panel is first shown. As the refused cases run first, the later ones also
    // check that the warning colour is taken off again.
    const engine::Color plain = card->buttonInteractText->color;
    OpenSlot(0);
    OpenSlot(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The 10 collected DNA gives the refused press something it could wrongly change.
        Data().MutantsData.mutantDatas.clear();
        Recruit(MutantType::Wolverine, c.level, 10);
        Open();
        for (int i = 0; i < c.turns; ++i) {
            panel->buttonNextSlot->Click();
            Step(0.5f);
        }
        ASSERT_FALSE(card->buttonInteract->interactable);
        engine::Text* price = c.collected ? card->collectedText : card->buttonInteractText;
        EXPECT_EQ(price->color, c.refused ? warning : plain);
        const int money = Money();
        const engine::Vec2 at =
            price->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition;
        // Opening and paging vibrate too, so only the difference across the press is compared.
        const int vibrations = vibrator->TotalMilliseconds();

        // What the refused press asks for (opening the panel and turning its pages ask for
        // sounds of their own).
        std::vector<SoundType> asked;
        engine::Subscriptions subs;
        subs.Add(SoundManager::PlaySomeSoundOnce, [&](SoundType t) { asked.push_back(t); });
        // The button is off, so Click reports false, yet the refusal must still be felt and heard:
        // it cannot depend on the ordinary click listeners.
        EXPECT_FALSE(card->buttonInteract->Click());
        EXPECT_EQ(Money(), money);
        EXPECT_FALSE(zone->slots[2]->IsOpened());
        EXPECT_EQ(Data()
                      .MutantsData.GetMutantData(MutantType::Wolverine)
                      .GetCollectedResource(ResourceType::DNA)
                      .Count,
                  10);
        EXPECT_EQ(asked, c.refused ? std::vector<SoundType>{SoundType::Refused}
                                   : std::vector<SoundType>{});
        EXPECT_EQ(vibrator->TotalMilliseconds() - vibrations, c.refused ? 15 : 0);
        auto* rect = price->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_EQ(engine::Tweens::IsTweening(rect), c.refused);
        // Waits a few frames beyond the shake, so the text must have settled exactly where it was
        // and not near it.
        Step(RefusalFeedback::ShakeSeconds + 0.05f);
        EXPECT_EQ(rect->anchoredPosition, at) << "back in place";
        panel->Hide();
    }
}

// With 120 paid against a price of 50 the missing amount is -70, which must count as 0 and not
// hand DNA back. The press still raises the level, and progress restarts at 0 of 100, so the
// surplus is not carried over. The bar stops at 1 although 120 / 50 is 2.4.
TEST_F(MutantUpgradeTest, AKindWithoutBalanceOrAPriceOverpaidTakesNothing) {
    // The price curve was lowered after 120 had been paid towards level 1 (now 50).
    Data().Inventory.AddResource(ResourceType::DNA, 10);
    MutantData& wolverine = Recruit(MutantType::Wolverine, 1, 120);
    OpenSlot(0);
    Open();
    EXPECT_FLOAT_EQ(card->sliderProgress->value(), 1.f);
    ASSERT_TRUE(card->buttonInteract->Click());
    EXPECT_EQ(DNA(), 10);
    EXPECT_EQ(wolverine.Level, 2);
    EXPECT_EQ(card->collectedText->text, "0/100");

    // Without a price set the price is 0, and the bar must settle at 0 instead of showing the
    // result of a division by zero.
    panel->mutantBalanceSets.clear();
    panel->OnChangeCard();
    EXPECT_EQ(card->collectedText->text, "0/0");
    Step(0.35f);
    EXPECT_FLOAT_EQ(card->sliderProgress->value(), 0.f);
}

// A level 3 Wolverine with exactly the 150 DNA its next level costs, so a single press reaches
// level 4 and forces a new look.
TEST_F(MutantUpgradeTest, ThePreviewShowsAFreshCopyOfTheKindsBodyInItsSavedLook) {
    Recruit(MutantType::Wolverine, 3);
    Data().Inventory.AddResource(ResourceType::DNA, 150);
    OpenSlot(0);
    Open();

    GameObject* copy = stage->CurrentCopy();
    ASSERT_NE(copy, nullptr);
    GameObject* source = &bodies->GetBody(MutantType::Wolverine)->gameObject();
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->transform().parent(), stage->contentTransform);
    EXPECT_TRUE(copy->activeInHierarchy()) << "the preview bodies wait inactive; the copy shows";
    EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(0.f));
    EXPECT_EQ(stage->cameraTransform->localPosition(), engine::Vec3(0.f, 1.75f, -2.5f));
    // The cast tells a mutant's copy from the dummy's, since the stage keeps either in the same
    // field.
    auto* body = dynamic_cast<BodyRenderer*>(stage->currencyObject);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(&body->gameObject(), copy);
    ASSERT_NE(body->mainMeshRenderer, nullptr);
    // A copy that kept the source's mesh pointer would recolour the source, so the reference has
    // to be redirected to the mesh on the copy.
    EXPECT_EQ(&body->mainMeshRenderer->gameObject(), copy) << "the copy colours its own mesh";
    EXPECT_EQ(body->mainMeshRenderer->material, "Wolverine/L3");
    EXPECT_EQ(copy->transform().childCount(), 1) << "the horn came along";
    EXPECT_EQ(source->GetComponent<engine::MeshRenderer>()->material, "Original");
    EXPECT_FALSE(source->activeSelf());

    // A level bought shows the new look on a new copy; the old one goes at the frame's end.
    ASSERT_TRUE(card->buttonInteract->Click());
    // The old copy still exists until the frame ends, so its address cannot be reused and
    // comparing the two pointers is meaningful.
    GameObject* second = stage->CurrentCopy();
    ASSERT_NE(second, copy);
    EXPECT_EQ(dynamic_cast<BodyRenderer*>(stage->currencyObject)->mainMeshRenderer->material,
              "Wolverine/L4");
    // Taken while the old copy is alive; it turns false on destruction, whereas the raw pointer
    // must not be followed after the step.
    engine::Ref<GameObject> old(copy);
    Step(kDt);
    EXPECT_FALSE(old) << "destroyed";
    EXPECT_EQ(stage->contentTransform->childCount(), 1);

    // A closed slot previews the dummy.
    panel->buttonNextSlot->Click();
    Step(0.5f);
    EXPECT_NE(dynamic_cast<DummyBody*>(stage->currencyObject), nullptr);
    EXPECT_EQ(stage->CurrentCopy()->GetComponent<engine::MeshRenderer>()->material, "Dead");
    EXPECT_EQ(stage->contentTransform->childCount(), 1);
}

TEST_F(MutantUpgradeTest, AZoneWithoutSlotsShowsAnEmptyCard) {
    // Emptied after Construct but before the panel is shown, and the presets still come out empty,
    // so the pages are built from the zone's slots on showing.
    zone->slots.clear();
    Open();
    EXPECT_TRUE(Shown(panel->container));
    EXPECT_TRUE(panel->slotPresets.empty());
    EXPECT_FALSE(Shown(card->containerMutant));
    EXPECT_FALSE(Shown(card->containerAddSlot));
    EXPECT_FALSE(card->buttonInteract->interactable);
    EXPECT_FALSE(panel->rightHandImage->enabled());
    // The paging buttons accept clicks even with no pages, and wrapping must leave the index at 0:
    // there is no last page to go to, and a modulus by the page count would divide by zero.
    EXPECT_TRUE(panel->buttonNextSlot->Click());
    EXPECT_TRUE(panel->buttonPreviousSlot->Click());
    EXPECT_EQ(panel->currencySlotIndex, 0);
    EXPECT_EQ(stage->CurrentCopy(), nullptr);
}

}  // namespace
