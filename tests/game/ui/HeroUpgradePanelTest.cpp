/*
 * Tests the store panel in which the player buys hero properties, from the text on a row to the
 * fade of the whole panel. Rows get their figures from the balance curves at the property's
 * present level and from the money held; a click on a row either buys, which changes the player
 * record and deals the list again, or is refused with a shake, a sound and a vibration. The scene
 * is built by hand over storages the fixture owns. Sounds and vibrations are recorded instead of
 * played, so the tests can count them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/math/Curve.h"
#include "engine/platform/Vibrator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/GameStorage.h"
#include "game/frame/UIController.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/HeroUpgradePanel.h"
#include "game/ui/RefusalFeedback.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeViewPanel.h"

namespace {

using engine::Curve;

// Makes one balance entry. The icon and the title are derived from the type's name, so a test can
// work out the expected text and sprite from the type alone.
PropertySet Set(PropertyType type, Curve value, Curve price, ResourceType need) {
    PropertySet set;
    set.PlayerPropertyType = type;
    set.PropertyIcon = std::string("icon_") + ToString(type);
    set.Title = ToString(type);
    set.BalanceCurve = std::move(value);
    set.PriceCurve = std::move(price);
    set.NeedResourceType = need;
    return set;
}

// The store panel built as the scene has it: a panel with a fading container, a list of rows
// dealt from a template and a close button, next to a UIController. Balance:
//   Force  value 0..200 (level 2: 50, level 3: 100), price 10 + 10 per level, Money;
//   Speed  value 1..2, at its top from level 3;
//   Health value 100..1000, price 0 (free), DNA.
class HeroUpgradePanelTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;
    // Neither coordinate is zero, so a label that came to rest at the origin after a shake would
    // be noticed.
    const engine::Vec2 kPriceAt{120.f, -8.f};
    const engine::Color kPriceColor{1.f, 0.9f, 0.3f, 1.f};

    // Statics are reset first, because the subscription, the installed vibrator and the current
    // scene set up below are global state. Balance and player record are filled before the panel
    // is built, so its components find them complete when their hooks run.
    void SetUp() override {
        engine::Statics::ResetAll();
        engine::Vibrator::Install(vibrator);
        scene = std::make_unique<engine::Scene>("store");
        playerStorage.gameStorageSO = &gameStorage;
        // Notes each sound asked for, in order, so that a test can tell a refusal from silence.
        sounds.Add(SoundManager::PlaySomeSoundOnce,
                   [this](SoundType type) { soundsAsked.push_back(type); });
        engine::Scene::SetCurrent(scene.get());

        gameStorage.gameParameters.Balance.playerPropertySets = {
            Set(PropertyType::Force, Curve::Linear({{1, 0}, {2, 50}, {3, 100}, {5, 200}}),
                Curve::Linear({{1, 10}, {5, 50}}), ResourceType::Money),
            Set(PropertyType::Speed, Curve::Linear({{1, 1}, {3, 2}}),
                Curve::Linear({{1, 5}, {3, 15}}), ResourceType::Money),
            Set(PropertyType::Health, Curve::Linear({{1, 100}, {10, 1000}}), Curve::Constant(0),
                ResourceType::DNA),
        };
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        // The starting point for the tests: 30 money, Force at level 2, Speed at level 3, and
        // Health left at level 1.
        Data().Inventory.AddResource(ResourceType::Money, 30);
        Data().PlayerPropertiesValues.UpgradeProperty(PropertyType::Force, 2);
        Data().PlayerPropertiesValues.UpgradeProperty(PropertyType::Speed, 3);

        // Runs once for each row the pool makes, including those added later when more types are
        // listed than there are rows. It captures the fixture, so the template must not be used
        // after the fixture is gone.
        scene->RegisterTemplate("Row", [this](engine::Scene& s, engine::Transform* parent) {
            engine::GameObject* row = s.CreateGameObject("Row", parent);
            row->AddComponent<engine::RectTransform>();
            auto* item = row->AddComponent<UpgradeItem>();
            item->playerStorageSO = &playerStorage;
            item->canvasGroup = row->AddComponent<engine::CanvasGroup>();
            item->imageIcon = Child<engine::Image>(*row, "Icon");
            item->titleText = Child<engine::Text>(*row, "Title");
            item->priceText = Child<engine::Text>(*row, "Price");
            // The price label has its own rectangle and a known place, because a refusal moves the
            // label and has to bring it back there.
            item->priceText->gameObject().AddComponent<engine::RectTransform>()->anchoredPosition =
                kPriceAt;
            item->priceText->color = kPriceColor;
            item->valueText = Child<engine::Text>(*row, "Gain");
            item->buttonBuy = Child<engine::Button>(*row, "Buy");
            // Stands for a listener left in the template. The row has to remove it before adding
            // its own; otherwise a click would raise strayClicks.
            item->buttonBuy->onClick.AddListener([this] { ++strayClicks; });
            return row;
        });

        // Within the batch the components are created but their hooks wait, so the fields below
        // can be set first. Without it the panel and the list would wake up with null pointers and
        // no property types.
        scene->BeginBatch();
        scene->CreateGameObject("UI")->AddComponent<UIController>();
        engine::GameObject* root = scene->CreateGameObject("StorePanel");
        panel = root->AddComponent<HeroUpgradePanel>();
        engine::GameObject* container = scene->CreateGameObject("Container", &root->transform());
        // The panel starts closed: container off and alpha 0. A test that finds it visible
        // therefore knows that a show request did it.
        container->SetActive(false);
        panel->container = &container->transform();
        panel->canvasGroup = container->AddComponent<engine::CanvasGroup>();
        panel->canvasGroup->alpha = 0.f;
        engine::GameObject* list = scene->CreateGameObject("List", &container->transform());
        view = list->AddComponent<UpgradeViewPanel>();
        view->gameStorageSO = &gameStorage;
        view->upgradeItemPrefab = "Row";
        view->contentContainer = &list->transform();
        // The order here is the order in which the rows are dealt, and its length decides how many
        // rows are made at creation.
        view->propertyTypes = {PropertyType::Force, PropertyType::Speed, PropertyType::Health};
        panel->upgradeViewPanel = view;
        panel->buttonClose = Child<engine::Button>(*container, "Close");
        panel->buttonClose->onClick.AddListener([this] { ++strayClicks; });
        scene->EndBatch();
    }
    // The scene has to go first, by hand. Members are destroyed in reverse order of declaration,
    // which would take the two storages before the scene whose components point to them.
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        // Replaces the recorder, so that a later test does not go on writing to this fixture's
        // vibrator.
        engine::Vibrator::Install(std::make_shared<engine::NullVibrator>());
        engine::Statics::ResetAll();
    }
    template <typename T>
    T* Child(engine::GameObject& parent, const char* name) {
        return scene->CreateGameObject(name, &parent.transform())->AddComponent<T>();
    }
    PlayerData& Data() { return *playerStorage.ConcretePlayerData(); }
    // Rounds to whole frames: 0.15 s gives 9 steps and 0.35 s gives 21. A wait shorter than half a
    // frame runs nothing.
    void Step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i)
            scene->Step(kDt);
    }
    // The shown row of a property (the first one).
    UpgradeItem* Row(PropertyType type) const {
        // Idle rows stay in the pool and may still hold an old property set, so a row must be busy
        // to count. The result is null when the property is not shown.
        for (UpgradeItem* item : view->upgradeItems) {
            if (item->IsBusy() && item->currencyPropertySet &&
                item->currencyPropertySet->PlayerPropertyType == type)
                return item;
        }
        return nullptr;
    }
    // Counts busy rows, since the pool keeps its idle ones and its size alone does not tell what
    // is on screen.
    int ShownRows() const {
        int n = 0;
        for (UpgradeItem* item : view->upgradeItems)
            n += item->IsBusy() ? 1 : 0;
        return n;
    }

    engine::LogCapture log;
    // Shared with the engine through Install; this copy lets the tests read what was recorded.
    std::shared_ptr<engine::RecordingVibrator> vibrator =
        std::make_shared<engine::RecordingVibrator>();
    std::unique_ptr<engine::Scene> scene;
    GameStorage gameStorage;
    PlayerStorage playerStorage;
    HeroUpgradePanel* panel = nullptr;
    UpgradeViewPanel* view = nullptr;
    // Has to stay 0: it rises only when a listener that the panel or a row should have removed is
    // still called.
    int strayClicks = 0;
    engine::Subscriptions sounds;
    std::vector<SoundType> soundsAsked;
};

TEST_F(HeroUpgradePanelTest, RowsShowPriceGainAndTheBuyRule) {
    ASSERT_EQ(view->upgradeItems.size(), 3u) << "three rows made when created";
    EXPECT_EQ(ShownRows(), 0) << "made hidden";
    view->Load();

    // A null gain means that the text is not compared; the row then has to hide it, as the check
    // against canBuy shows.
    struct Case {
        PropertyType type;
        const char* price;
        bool canBuy;
        const char* gain;
    };
    const Case cases[] = {
        // level 2: value 50, next 100 of 0..200 -> 25 %; price 20 of 30 money held
        {PropertyType::Force, "20", true, "+25%"},
        // level 3: the value is the curve's last: top reached
        {PropertyType::Speed, "max", false, nullptr},
        // price 0: free even without any DNA; (200 - 100) / 900 -> 11 %
        {PropertyType::Health, "Free", true, "+11%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        UpgradeItem* row = Row(c.type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->titleText->text, ToString(c.type));
        EXPECT_EQ(row->imageIcon->sprite, std::string("icon_") + ToString(c.type));
        EXPECT_FLOAT_EQ(row->canvasGroup->alpha, 1.f);
        EXPECT_EQ(row->priceText->text, c.price);
        EXPECT_EQ(row->buttonBuy->interactable, c.canBuy);
        // The gain is visible just where the row can be bought, so one flag serves for both
        // checks.
        EXPECT_EQ(row->valueText->gameObject().activeSelf(), c.canBuy);
        if (c.gain) {
            EXPECT_EQ(row->valueText->text, c.gain);
        }
    }

    // Too little money: the price stays, the button and the gain go.
    Data().Inventory.DropResource(ResourceType::Money, 15);
    // The test changes the inventory directly and refreshes the row itself; 15 money are now held
    // against a price of 20.
    Row(PropertyType::Force)->UpdateInfo();
    EXPECT_EQ(Row(PropertyType::Force)->priceText->text, "20");
    EXPECT_FALSE(Row(PropertyType::Force)->buttonBuy->interactable);
    EXPECT_FALSE(Row(PropertyType::Force)->valueText->gameObject().activeSelf());
}

TEST_F(HeroUpgradePanelTest, BuyingTakesThePriceRaisesTheLevelAndVibrates) {
    panel->Show();
    // Force costs 20 at level 2, so 30 money become 10 and the level becomes 3.
    ASSERT_TRUE(Row(PropertyType::Force)->buttonBuy->Click());
    EXPECT_EQ(strayClicks, 0) << "the template's listener was removed";
    EXPECT_EQ(Data().Inventory.GetResourceCount(ResourceType::Money), 10);
    EXPECT_EQ(Data().PlayerPropertiesValues.GetPropertyLevel(PropertyType::Force), 3);
    EXPECT_EQ(vibrator->Count(engine::RecordingVibrator::Kind::Duration), 1);
    EXPECT_EQ(vibrator->TotalMilliseconds(), 15);
    EXPECT_EQ(ShownRows(), 3) << "the list is dealt again";
    // level 3: price 30 of 10 held; 100 -> 150 of 0..200 -> 25 %
    EXPECT_EQ(Row(PropertyType::Force)->priceText->text, "30");
    EXPECT_FALSE(Row(PropertyType::Force)->buttonBuy->interactable);
    // Click returns false for a button that is not interactable, and the money left below confirms
    // that no purchase went through.
    EXPECT_FALSE(Row(PropertyType::Force)->buttonBuy->Click()) << "the only guard";
    EXPECT_EQ(Data().Inventory.GetResourceCount(ResourceType::Money), 10);

    // Free: nothing taken (not even a negative amount added), the level still rises.
    Data().Inventory.AddResource(ResourceType::DNA, 4);
    ASSERT_TRUE(Row(PropertyType::Health)->buttonBuy->Click());
    EXPECT_EQ(Data().Inventory.GetResourceCount(ResourceType::DNA), 4);
    EXPECT_EQ(Data().PlayerPropertiesValues.GetPropertyLevel(PropertyType::Health), 2);
}

TEST_F(HeroUpgradePanelTest, APriceThatCannotBePaidIsRefusedWithAShakeAndASound) {
    Data().Inventory.DropResource(ResourceType::Money, 15);  // 15 of the Force price 20
    panel->Show();
    UpgradeItem* force = Row(PropertyType::Force);
    UpgradeItem* speed = Row(PropertyType::Speed);
    const glm::vec4 w = gameStorage.GameParameters().ColorWarrning;
    // A price that is out of reach takes the warning colour from the game parameters, converted
    // here component by component.
    EXPECT_EQ(force->priceText->color, (engine::Color{w.x, w.y, w.z, w.w}));
    EXPECT_EQ(speed->priceText->color, kPriceColor) << "\"max\" is not a debt";
    // The shake moves this rectangle, so its position and its running tween are what the test
    // watches.
    auto* price = force->priceText->gameObject().GetComponent<engine::RectTransform>();

    // The click is reported as failed and still has an effect: the refusal is played although the
    // button cannot be used.
    EXPECT_FALSE(force->buttonBuy->Click());
    EXPECT_EQ(Data().Inventory.GetResourceCount(ResourceType::Money), 15) << "nothing bought";
    EXPECT_EQ(Data().PlayerPropertiesValues.GetPropertyLevel(PropertyType::Force), 2);
    EXPECT_EQ(soundsAsked, std::vector<SoundType>{SoundType::Refused});
    EXPECT_EQ(vibrator->TotalMilliseconds(), 15);
    Step(0.1f);
    EXPECT_NE(price->anchoredPosition.x, kPriceAt.x) << "the price shakes";
    EXPECT_FLOAT_EQ(price->anchoredPosition.y, kPriceAt.y) << "sideways only";
    // Pressed again mid-shake: the new shake starts from the label's place, not from a swing.
    EXPECT_FALSE(force->buttonBuy->Click());
    EXPECT_EQ(soundsAsked.size(), 2u);
    // Counted from the second press, with 0.05 s to spare, so that the new shake is over and not
    // merely the first.
    Step(RefusalFeedback::ShakeSeconds + 0.05f);
    EXPECT_EQ(price->anchoredPosition, kPriceAt);
    EXPECT_FALSE(engine::Tweens::IsTweening(price));

    // At the top nothing is for sale: silent.
    EXPECT_FALSE(speed->buttonBuy->Click());
    EXPECT_EQ(soundsAsked.size(), 2u);
    EXPECT_FALSE(engine::Tweens::IsTweening(
        speed->priceText->gameObject().GetComponent<engine::RectTransform>()));

    // Paid up, the price takes its own colour again and the press buys.
    Data().Inventory.AddResource(ResourceType::Money, 5);
    force->UpdateInfo();
    EXPECT_EQ(force->priceText->color, kPriceColor);
    ASSERT_TRUE(force->buttonBuy->Click());
    EXPECT_EQ(Data().PlayerPropertiesValues.GetPropertyLevel(PropertyType::Force), 3);
    // Still the two refusals from before; the purchase asks for no further sound here.
    EXPECT_EQ(soundsAsked.size(), 2u);
}

TEST_F(HeroUpgradePanelTest, NegativePricesAreFreeAndAddNothing) {
    // Changed after the rows were made but before they are shown, so the price must be read when
    // the list is loaded. Taking -40 literally would leave 70 money instead of 30.
    gameStorage.gameParameters.Balance.playerPropertySets[0].PriceCurve = Curve::Constant(-40);
    panel->Show();
    EXPECT_EQ(Row(PropertyType::Force)->priceText->text, "Free");
    ASSERT_TRUE(Row(PropertyType::Force)->buttonBuy->Click());
    EXPECT_EQ(Data().Inventory.GetResourceCount(ResourceType::Money), 30);
}

TEST_F(HeroUpgradePanelTest, ListedTwiceShowsTwiceAndMoreTypesThanRowsGrowThePool) {
    // Four entries against a pool of three: one row has to be added, and Force has to appear at
    // both ends, in list order.
    view->propertyTypes = {PropertyType::Force, PropertyType::Speed, PropertyType::Health,
                           PropertyType::Force};
    view->Load();
    ASSERT_EQ(view->upgradeItems.size(), 4u);
    EXPECT_EQ(ShownRows(), 4);
    EXPECT_EQ(view->upgradeItems[0]->currencyPropertySet->PlayerPropertyType, PropertyType::Force);
    EXPECT_EQ(view->upgradeItems[3]->currencyPropertySet->PlayerPropertyType, PropertyType::Force);
    // With a single type listed the first row is reused for Speed, and the other three go idle
    // with alpha 0.
    view->propertyTypes = {PropertyType::Speed};
    view->Load();
    EXPECT_EQ(ShownRows(), 1) << "rows not dealt stay hidden";
    EXPECT_EQ(view->upgradeItems.size(), 4u) << "rows are never destroyed";
    EXPECT_FLOAT_EQ(view->upgradeItems[1]->canvasGroup->alpha, 0.f);
}

TEST_F(HeroUpgradePanelTest, ShowsAsTheStorePanelAndClosesToTheGamePanel) {
    // The panel has entered itself in the static list during its own start-up; the show requests
    // below depend on that.
    ASSERT_EQ(UIController::InterfacePanels.size(), 1u);
    EXPECT_EQ(UIController::InterfacePanels[0], panel);
    EXPECT_EQ(panel->GetUIPanelType(), UIPanelType::Store);

    UIController::RequestShowAlone(UIPanelType::Store);
    EXPECT_TRUE(panel->container->gameObject().activeSelf());
    EXPECT_EQ(ShownRows(), 3) << "shown with its rows";
    // The two waits bracket the fade-in: partly visible after 0.15 s, complete after 0.35 s.
    Step(0.15f);
    EXPECT_GT(panel->canvasGroup->alpha, 0.2f);
    EXPECT_LT(panel->canvasGroup->alpha, 1.f);
    Step(0.2f);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.f);

    // Closing does not hide the panel directly in the test's eyes: it makes the game panel the
    // current one, and the store's fade-out follows from there.
    ASSERT_TRUE(panel->buttonClose->Click());
    EXPECT_EQ(strayClicks, 0);
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    EXPECT_EQ(vibrator->TotalMilliseconds(), 15);
    // One listener remains, the panel's own; the one left in the scene by the fixture is gone.
    EXPECT_EQ(panel->buttonClose->onClick.ListenerCount(), 1);
    // The container has to stay active while it fades, or the fade would not be seen. It goes off
    // only when alpha has reached 0.
    Step(0.2f);
    EXPECT_TRUE(panel->container->gameObject().activeSelf()) << "fading out";
    Step(0.15f);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0.f);
    EXPECT_FALSE(panel->container->gameObject().activeSelf());

    // Shown again halfway through the fade-out: the fade turns and the container stays.
    UIController::RequestShowAlone(UIPanelType::Store);
    Step(0.35f);
    UIController::RequestShowAlone(UIPanelType::Game);
    Step(0.1f);
    UIController::RequestShowAlone(UIPanelType::Store);
    // Long enough for the abandoned fade-out to have ended, so a deactivation still pending from
    // it would show up here.
    Step(0.5f);
    EXPECT_TRUE(panel->container->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1.f);
}

}  // namespace
