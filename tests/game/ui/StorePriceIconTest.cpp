/*
 * Opens the store in a running session and checks the icon beside each price, first with the
 * levels of a new game and then with one property raised to its top. The second half changes the
 * record directly and reopens the store to see the row follow it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/UIController.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeViewPanel.h"
#include "tests/support/SessionFixture.h"

namespace {

// The store's rows on the real content: every price says what it is paid in.
class StorePriceIconTest : public SessionFixture {
protected:
    void SetUp() override {
        Begin();
        session->Start();
        RunUntil(8.0);
        view = session->World().FindObjectOfType<UpgradeViewPanel>(true);
        ASSERT_NE(view, nullptr);
    }
    UpgradeViewPanel* view = nullptr;
};

TEST_F(StorePriceIconTest, EachPriceHasTheIconOfItsResourceAndTheTopLevelNone) {
    UIController::RequestShowAlone(UIPanelType::Store);
    RunUntil(session->Time() + 1.0);
    int shown = 0;
    for (UpgradeItem* item : view->upgradeItems) {
        // Rows not in use are skipped, so the count after the loop is what proves that prices were
        // really checked.
        if (!item->IsBusy())
            continue;
        ASSERT_NE(item->priceIcon, nullptr);
        EXPECT_TRUE(item->priceIcon->gameObject().activeInHierarchy()) << item->priceText->text;
        EXPECT_EQ(item->priceIcon->sprite, "icon_money") << item->priceText->text;
        ++shown;
    }
    EXPECT_EQ(shown, 3);

    // A property at its top level says "max" and shows no icon.
    UpgradeItem* first = view->upgradeItems.front();
    // Finds the record's entry for the property shown in the first row and lifts its level to
    // 1000, meant to lie beyond the last one on sale.
    for (auto& value : Record()->PlayerPropertiesValues.propertyValues) {
        if (value->PropertyType == first->currencyPropertySet->PlayerPropertyType)
            value->Level = 1000;
    }
    // The level was written behind the panel's back, so the store is closed and shown again before
    // its row is read.
    UIController::RequestShowAlone(UIPanelType::Game);
    RunUntil(session->Time() + 1.0);
    UIController::RequestShowAlone(UIPanelType::Store);
    RunUntil(session->Time() + 1.0);
    EXPECT_EQ(first->priceText->text, "max");
    EXPECT_FALSE(first->priceIcon->gameObject().activeSelf());
}

}  // namespace
