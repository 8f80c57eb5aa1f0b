/*
 * Checks how a zone takes money from a standing hero and what a completed payment does to a room,
 * a part or an upgrade. The first test covers the instalment arithmetic as a plain function; the
 * others run whole frames through the fixture, fill the ring and read the results from the player
 * record. Instalments depend on the time spent standing since the ring filled, which is why 7, 13
 * and 19 recur as the first three. The later tests cover saving, level locks and the hub's choice
 * of locked labels.
 */
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "PaymentFixture.h"
#include "engine/storage/ScratchDir.h"
#include "engine/storage/SettingsStore.h"
#include "game/progress/HeroData.h"

namespace zones_test {
namespace {

TEST(InstalmentTest, GrowsWithTheMultiplierIsCappedAndPaysTheRestAtOnce) {
    struct Case {
        const char* name;
        int price, collected, hero;
        float multiplier;
        int expected;
    };
    // The multiplier is cut to an integer, raised to at least 1 and capped at 150, and the hero
    // never pays more than it holds. A multiplier that reaches the whole debt pays it off past the
    // cap: 300 owed at 400 gives 300, while 5000 owed at 3999 still gives 150.
    const Case cases[] = {
        {"first instalment", 550, 0, 10000, 7.f, 7},
        {"second instalment", 550, 7, 10000, 13.f, 13},
        {"fraction truncated", 550, 0, 10000, 13.99f, 13},
        {"below one pays one", 550, 0, 10000, 0.5f, 1},
        {"capped at 150", 5000, 0, 10000, 151.f, 150},
        {"cap holds far above", 5000, 0, 10000, 4000.f - 1.f, 150},
        {"the rest owed, above the cap", 300, 0, 10000, 400.f, 300},
        {"the rest owed, below the cap", 550, 540, 10000, 19.f, 10},
        {"all the hero holds", 550, 0, 5, 7.f, 5},
        {"hero holds less than the cap", 5000, 0, 120, 100.f, 100},
        {"nothing owed", 550, 550, 100, 7.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaymentZone::Instalment(c.price, c.collected, c.hero, c.multiplier), c.expected);
    }
}

TEST_F(PaymentTest, InstalmentsGrowEveryThreeTenthsUpToTheCap) {
    room->Load();
    // The price is far above what about 12 seconds of standing can collect, so the final payment
    // of the rest never mixes into the sequence.
    PartInteractionZone* z = BuildPartZone(20000);
    GiveMoney(100000);
    EnterAndFill();
    ASSERT_TRUE(z->canDrop);
    // One instalment every 0.3 s of standing: 1 + 20 x s.
    std::vector<int> first = Instalments(108, [&] { return PartCollected(); });
    // The multiplier is 1 + 20 x 0.3 = 7 at the first instalment, 13 at 0.6 s and 37 at 1.8 s,
    // which is the 108th frame. The extra parentheses keep the commas of the braced list from
    // splitting the macro's arguments.
    EXPECT_EQ(first, (std::vector<int>{7, 13, 19, 25, 31, 37}));
    EXPECT_EQ(tokens.size(), 12u);  // two per instalment
    for (const Token& t : tokens) {
        EXPECT_EQ(t.to, &zone.root->transform());
        EXPECT_EQ(t.type, ResourceType::Money);
        EXPECT_TRUE(t.scaleEnd);
        EXPECT_FLOAT_EQ(t.pause, 1.f);
    }
    // Ten seconds on, every instalment is 150.
    std::vector<int> later = Instalments(600, [&] { return PartCollected(); });
    // At 18 frames each, 600 frames hold about 33 instalments. The multiplier passes 150 after
    // 7.45 s of standing, so the early ones here are still growing and the last ones are capped.
    ASSERT_GE(later.size(), 30u);
    EXPECT_EQ(*std::max_element(later.begin(), later.end()), 150);
    EXPECT_EQ(later.back(), 150);
    const int paid = PartCollected();
    EXPECT_EQ(Money(), 100000 - paid);
    // The two sampled windows add up to the whole record, so nothing was collected outside them,
    // for example while the ring was filling.
    EXPECT_EQ(paid, std::accumulate(first.begin(), first.end(), 0) +
                        std::accumulate(later.begin(), later.end(), 0));
}

TEST_F(PaymentTest, TheRestIsPaidAtOnceAndCompletesThePart) {
    room->Load();
    PartInteractionZone* z = BuildPartZone(30);
    GiveMoney(1000);
    EnterAndFill();
    std::vector<int> paid = Instalments(120, [&] { return PartCollected(); });
    // After 7 and 13 only 10 of the 30 is owed; the next multiplier, 19, exceeds that, so the rest
    // is paid in one go.
    EXPECT_EQ(paid, (std::vector<int>{7, 13, 10}));
    EXPECT_FALSE(z->canDrop);
    EXPECT_EQ(PartRecord().PartState, RoomState::Unlocked);
    EXPECT_EQ(Money(), 970);
    // A bought part keeps what was paid for it, and its label goes away.
    EXPECT_EQ(PartCollected(), 30);
    EXPECT_FALSE(zone.label->activeSelf());
}

TEST_F(PaymentTest, AHeroShortOfMoneyPaysWhatItHasAndTheLoopStops) {
    room->Load();
    PartInteractionZone* z = BuildPartZone(550);
    GiveMoney(5);
    EnterAndFill();
    std::vector<int> paid = Instalments(120, [&] { return PartCollected(); });
    // The first multiplier is 7 but the hero holds 5, so 5 is paid and the remaining frames add
    // nothing.
    EXPECT_EQ(paid, (std::vector<int>{5}));
    EXPECT_EQ(tokens.size(), 2u);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(z->currencyPrice(), 545);
    EXPECT_EQ(zone.priceText->text, "545");
    EXPECT_EQ(PartRecord().PartState, RoomState::Locked);
    // Money arriving while the hero stands is taken from the next instalment on.
    GiveMoney(1);
    // Thirty frames cover at least one 18-frame interval, and the single unit held limits the
    // instalment however large the multiplier is by then.
    std::vector<int> more = Instalments(30, [&] { return PartCollected(); });
    EXPECT_EQ(more, (std::vector<int>{1}));
    EXPECT_EQ(tokens.size(), 3u);  // a single unit flies as one token
}

TEST_F(PaymentTest, MovingPausesAndStandingResumes) {
    room->Load();
    PartInteractionZone* z = BuildPartZone(20000);
    GiveMoney(100000);
    EnterAndFill();
    ASSERT_EQ(Instalments(36, [&] { return PartCollected(); }), (std::vector<int>{7, 13}));
    // A deflection too small to carry the hero out of the zone.
    joystick->SetInput(Vec2(0.f, 1e-4f));
    // Three instalments would fall due in 60 frames of standing.
    EXPECT_TRUE(Instalments(60, [&] { return PartCollected(); }).empty());
    // Moving inside the zone only pauses the payment; canDrop turns false when the hero leaves, as
    // the next test shows.
    EXPECT_TRUE(z->canDrop);
    joystick->Release();
    // The loop resumes at once where it was (19 after 0.3 s); the refilled ring then starts
    // the instalments small again.
    EXPECT_EQ(Instalments(60, [&] { return PartCollected(); }), (std::vector<int>{19, 7}));
}

TEST_F(PaymentTest, LeavingAndComingBackResumesFromWhatWasCollected) {
    room->Load();
    PartInteractionZone* z = BuildPartZone(550);
    GiveMoney(1000);
    EnterAndFill();
    Instalments(36, [&] { return PartCollected(); });
    ASSERT_EQ(PartCollected(), 20);
    PlaceHero(0.f, 20.f);
    Step(5);
    EXPECT_FALSE(z->canDrop);
    EXPECT_TRUE(Instalments(60, [&] { return PartCollected(); }).empty());
    StepSeconds(0.4f);
    EXPECT_EQ(zone.priceText->text, "530");
    EnterAndFill();
    // A new visit starts the multiplier over at 7, but the debt carries on: 20 + 20 = 40 collected
    // leaves 510 of 550.
    EXPECT_EQ(Instalments(36, [&] { return PartCollected(); }), (std::vector<int>{7, 13}));
    EXPECT_EQ(PartCollected(), 40);
    EXPECT_EQ(z->currencyPrice(), 510);
}

TEST_F(PaymentTest, CollectedAmountsSurviveARestartThroughTheSave) {
    // The directory is declared before both stores, so it is destroyed after them.
    testutil::ScratchDir dir;
    engine::SettingsStore store(dir.Path());
    playerStorage.settingsStore = &store;
    room->Load();
    BuildPartZone(550);
    GiveMoney(1000);
    EnterAndFill();
    Instalments(36, [&] { return PartCollected(); });
    ASSERT_EQ(PartCollected(), 20);
    ASSERT_TRUE(playerStorage.SavePlayer());

    // A second store on the same directory and a new PlayerStorage play the restarted game, so the
    // player's amounts can reach them only through the saved files.
    engine::SettingsStore reopened(dir.Path());
    ASSERT_TRUE(reopened.Load());
    PlayerStorage restarted;
    restarted.gameStorageSO = &gameStorage;
    restarted.settingsStore = &reopened;
    restarted.LoadPlayer();
    RoomData& roomRecord = restarted.ConcretePlayerData()->Rooms.GetRoomData(RoomType::Laboratory);
    EXPECT_EQ(roomRecord.GetRoomPart(0).GetCollectedResource(ResourceType::Money).Count, 20);
    EXPECT_EQ(restarted.ConcretePlayerData()->Inventory.GetResourceCount(ResourceType::Money), 980);
}

// The three blocks depend on their order. The first unlocks the room, without which the upgrade
// would take nothing, and the 100 given once runs down to 80, 60 and 40.
TEST_F(PaymentTest, EachKindCompletesItsOwnWay) {
    // Room: collected cleared, unlocked, built.
    {
        SCOPED_TRACE("room");
        room->Load();
        RoomInteractionZone* z = BuildRoomZone(20);
        GiveMoney(100);
        EnterAndFill();
        // The price of 20 is paid as 7 and 13, which takes 36 of the 60 frames.
        Instalments(60, [&] { return RoomCollected(); });
        EXPECT_FALSE(z->canDrop);
        EXPECT_EQ(RoomRecord().RoomState, RoomState::Unlocked);
        EXPECT_EQ(RoomCollected(), 0);
        EXPECT_EQ(Money(), 80);
        EXPECT_TRUE(room->bodyContainer->gameObject().activeSelf());
        EXPECT_FALSE(zone.label->activeSelf());
        // The next zone is built on the same spot, so this one is switched off and the hero moved
        // out before it returns.
        zone.root->SetActive(false);
        PlaceHero(0.f, 20.f);
        Step(3);
    }
    // Upgrade: the room's level up, collected cleared; at the last level nothing more.
    {
        SCOPED_TRACE("upgrade");
        // With a maximum of 2, a single upgrade from level 1 reaches the last level.
        UpgradeRoomZone* z = BuildUpgradeZone(20, 2);
        z->UpdateInfo();
        EXPECT_TRUE(zone.label->activeSelf());
        EnterAndFill();
        Instalments(60, [&] { return RoomCollected(); });
        EXPECT_EQ(RoomRecord().Level, 2);
        EXPECT_EQ(RoomCollected(), 0);
        EXPECT_EQ(Money(), 60);
        EXPECT_TRUE(z->isMaxLevel());
        EXPECT_FALSE(zone.label->activeSelf());
        // Standing on and refilling the ring takes nothing more.
        joystick->SetInput(Vec2(0.f, 1e-4f));
        Step();
        joystick->Release();
        // Sixty frames are enough to refill the ring in 30 and reach a first instalment 18 later,
        // so a zone still selling would have taken money.
        Step(60);
        EXPECT_FALSE(z->canDrop);
        EXPECT_EQ(Money(), 60);
        zone.root->SetActive(false);
        PlaceHero(0.f, 20.f);
        Step(3);
    }
    // Part: unlocked and opened, collected kept.
    {
        SCOPED_TRACE("part");
        BuildPartZone(20);
        EnterAndFill();
        Instalments(60, [&] { return PartCollected(); });
        EXPECT_EQ(PartRecord().PartState, RoomState::Unlocked);
        EXPECT_EQ(PartCollected(), 20);
        EXPECT_EQ(Money(), 40);
        StepSeconds(1.f);
        EXPECT_TRUE(part->bodyParts[0]->gameObject().activeSelf());
    }
}

TEST_F(PaymentTest, AnUpgradeOfALockedRoomTakesNothing) {
    room->Load();
    // A fresh record starts locked; the test relies on that and never unlocks the room.
    ASSERT_EQ(RoomRecord().RoomState, RoomState::Locked);
    UpgradeRoomZone* z = BuildUpgradeZone(20);
    z->UpdateInfo();
    EXPECT_FALSE(zone.label->activeSelf());
    GiveMoney(100);
    EnterAndFill();
    Step(60);
    EXPECT_FALSE(z->canDrop);
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(RoomCollected(), 0);
}

TEST_F(PaymentTest, BelowTheTargetLevelTheLabelShowsTheLevelAndTheRingSaysLocked) {
    Data().HeroData.Level = 2;
    struct Case {
        const char* name;
        bool room;
    };
    for (const Case& c : {Case{"room", true}, Case{"part", false}}) {
        SCOPED_TRACE(c.name);
        floating.clear();
        room->Load();
        // The two builders return unrelated pointer types, so both are cast to the common base for
        // the conditional operator.
        PaymentZone* z = c.room ? static_cast<PaymentZone*>(BuildRoomZone(550, 3))
                                : static_cast<PaymentZone*>(BuildPartZone(550, 3));
        z->UpdateInfo();
        // Twenty frames outlast the 18 of a price count, so the texts checked below have settled.
        Step(20);
        EXPECT_EQ(zone.lockText->text, "Level 3");
        EXPECT_TRUE(zone.labelZone->levelLockContainer->gameObject().activeSelf());
        EXPECT_FALSE(zone.labelZone->priceContainer->gameObject().activeSelf());
        // The price is filled in even while its container is hidden behind the lock.
        EXPECT_EQ(zone.priceText->text, "550");
        EXPECT_EQ(zone.icon->sprite, "icon_money");
        EXPECT_EQ(zone.titleText->text, c.room ? "Laboratory" : "NEW PART");
        GiveMoney(1000);
        EnterAndFill();
        ASSERT_EQ(floating.size(), 1u);
        EXPECT_EQ(floating[0].text, "Locked");
        EXPECT_NEAR(glm::length(floating[0].at - (HeroPosition() + Vec3(0.f, 2.f, 0.f))), 0.f,
                    1e-3f);
        const glm::vec4 warning = gameStorage.GameParameters().ColorWarrning;
        // The parentheses around the color keep its commas from being read as macro argument
        // separators.
        EXPECT_EQ(floating[0].color, (engine::Color{warning.x, warning.y, warning.z, warning.w}));
        Step(60);
        EXPECT_FALSE(z->canDrop);
        EXPECT_EQ(Money(), 1000);
        // A level up refreshes the label: the price shows instead of the lock.
        Data().HeroData.Level = 3;
        // The test writes the level straight into the record, so it raises the event itself to
        // make the label refresh.
        HeroData::ChangedLevel.Invoke();
        EXPECT_FALSE(zone.labelZone->levelLockContainer->gameObject().activeSelf());
        EXPECT_TRUE(zone.labelZone->priceContainer->gameObject().activeSelf());
        // Puts the level and the money back, since the second pass expects level 2 and exactly
        // 1000 after its own GiveMoney.
        Data().HeroData.Level = 2;
        Data().Inventory.DropResource(ResourceType::Money, 1000);
        zone.root->SetActive(false);
        PlaceHero(0.f, 20.f);
        Step(3);
    }
}

TEST_F(PaymentTest, TheHubDecidesWhichLockedLabelsShow) {
    room->Load();
    RoomInteractionZone* nearZone = BuildRoomZone(550, 2);
    // Each build replaces the fixture's zone, so its parts are copied out before the next one.
    ZoneParts nearParts = zone;
    RoomInteractionZone* farZone = BuildRoomZone(550, 5);
    ZoneParts farParts = zone;
    RoomInteractionZone* farther = BuildRoomZone(550, 7);
    ZoneParts fartherParts = zone;
    for (PaymentZone* z : {static_cast<PaymentZone*>(nearZone), static_cast<PaymentZone*>(farZone),
                           static_cast<PaymentZone*>(farther)})
        z->UpdateInfo();
    // Level 1: the level-2 room is one level away, the level-5 room is not the next milestone.
    EXPECT_TRUE(nearParts.label->activeSelf());
    EXPECT_FALSE(farParts.label->activeSelf());
    EXPECT_FALSE(fartherParts.label->activeSelf());
    Data().HeroData.Level = 2;
    HeroData::ChangedLevel.Invoke();
    EXPECT_TRUE(nearParts.label->activeSelf());
    // Level 5 is three levels away but is now the lowest target above the hero's level 2, so its
    // label shows while level 7 still waits.
    EXPECT_TRUE(farParts.label->activeSelf());  // the next milestone
    EXPECT_FALSE(fartherParts.label->activeSelf());
}

}  // namespace
}  // namespace zones_test
