/*
 * Builds the scene that the payment tests share: a resource catalogue, a Laboratory with one part,
 * and builders for zones that sell the part, the room or an upgrade of the room. SetUp subscribes
 * to two static actions, so the tokens and floating texts that a zone asks for are kept in vectors
 * for the tests to inspect. A test usually loads the room, builds a zone, gives money, calls
 * EnterAndFill and then samples the collected amount with Instalments. The builders overwrite the
 * shared zone member, so a test with several zones must copy it after each call.
 */
#pragma once

#include <string>
#include <vector>

#include "ZonesFixture.h"
#include "game/hub/PartInteractionZone.h"
#include "game/hub/Room.h"
#include "game/hub/RoomInteractionZone.h"
#include "game/hub/RoomPart.h"
#include "game/hub/UpgradeRoomZone.h"
#include "game/progress/RoomData.h"
#include "game/progress/RoomPartData.h"
#include "game/resources/ResourcesStorage.h"

namespace zones_test {

// A Laboratory with one part (index 0) and zones that sell them, next to the hero.
class PaymentTest : public ZonesTest {
protected:
    void SetUp() override {
        ZonesTest::SetUp();
        hub->playerStorageSO = &playerStorage;
        // std::pair deduces const char* for both literals, so the elements share one type and can
        // form a braced list although the strings differ in length.
        for (auto [type, icon] : {std::pair{ResourceType::Money, "icon_money"},
                                  std::pair{ResourceType::DNA, "icon_dna"}}) {
            Resource entry;
            entry.ResourceType = type;
            entry.Icon = icon;
            catalogue.Resources.resources.push_back(entry);
        }
        // The callback argument is left unnamed and this handler never calls it; it only records
        // the request.
        subscriptions.Add(ResourcePoolController::PlayResourceMoveWithJumpAction,
                          [this](Vec3 from, engine::Transform* to, ResourceType type,
                                 ResourcePoolController::Callback, bool scaleEnd, float pause) {
                              tokens.push_back(Token{from, to, type, scaleEnd, pause});
                          });
        // The text arrives as a view, so it is copied into a std::string that stays valid after
        // the call.
        subscriptions.Add(
            HitPoints::HitPointController::PlayHitPointStringAction,
            [this](Vec3 at, std::string_view text, engine::Color color, std::string_view, float) {
                floating.push_back(Floating{at, std::string(text), color});
            });

        // Components are added and their fields filled in before EndBatch, so the batch closes on
        // a fully wired room.
        scene->BeginBatch();
        GameObject* roomObject = scene->CreateGameObject("Laboratory");
        // The room stands well away from the origin, where the builders place their zones by
        // default.
        roomObject->transform().SetPosition(Vec3(20.f, 0.f, 20.f));
        room = roomObject->AddComponent<Room>();
        room->playerStorageSO = &playerStorage;
        room->Type = RoomType::Laboratory;
        room->bodyContainer =
            &scene->CreateGameObject("Body", &roomObject->transform())->transform();
        room->grayZoneContainer =
            &scene->CreateGameObject("Gray", &roomObject->transform())->transform();
        room->doorTransform =
            &scene->CreateGameObject("Door", &roomObject->transform())->transform();
        GameObject* partObject = scene->CreateGameObject("Part0", &roomObject->transform());
        part = partObject->AddComponent<RoomPart>();
        part->playerStorageSO = &playerStorage;
        part->Index = 0;
        part->bodyParts = {&scene->CreateGameObject("Desk", &partObject->transform())->transform()};
        room->roomParts = {part};
        scene->EndBatch();
    }
    void TearDown() override {
        // The handlers capture this and write to its vectors, so they are detached before the base
        // teardown runs.
        subscriptions.Clear();
        ZonesTest::TearDown();
    }

    PlayerData& Data() { return *playerStorage.ConcretePlayerData(); }
    void GiveMoney(int n) { Data().Inventory.AddResource(ResourceType::Money, n); }
    int Money() { return Data().Inventory.GetResourceCount(ResourceType::Money); }
    RoomData& RoomRecord() { return Data().Rooms.GetRoomData(RoomType::Laboratory); }
    RoomPartData& PartRecord() { return RoomRecord().GetRoomPart(0); }
    int PartCollected() { return PartRecord().GetCollectedResource(ResourceType::Money).Count; }
    int RoomCollected() { return RoomRecord().GetCollectedResource(ResourceType::Money).Count; }

    void SetRoomState(RoomState state) { RoomRecord().SetRoomState(state); }

    template <typename Z>
    void Common(Z* z) {
        z->priceType = ResourceType::Money;
        // Construct comes last in each builder, once the price, level and parents are set.
        z->Construct(joystick, controller, hub);
    }
    PartInteractionZone* BuildPartZone(int price, int targetLevel = 1, Vec3 at = Vec3(0.f)) {
        PartInteractionZone* z = nullptr;
        zone = BuildZone(at, &z);
        z->resourcesStorageSO = &catalogue;
        z->gameStorageSO = &gameStorage;
        z->price = price;
        z->targetLevel = targetLevel;
        z->parentPart = part;
        z->parentRoom = room;
        Common(z);
        return z;
    }
    RoomInteractionZone* BuildRoomZone(int price, int targetLevel = 1) {
        RoomInteractionZone* z = nullptr;
        zone = BuildZone(Vec3(0.f), &z);
        z->resourcesStorageSO = &catalogue;
        z->gameStorageSO = &gameStorage;
        z->price = price;
        z->targetLevel = targetLevel;
        z->parentRoom = room;
        Common(z);
        return z;
    }
    // Sets no catalogue, game storage or target level and calls a Construct that takes no hub,
    // which is why it does not go through Common.
    UpgradeRoomZone* BuildUpgradeZone(int price, int maxLevel = 4) {
        UpgradeRoomZone* z = nullptr;
        zone = BuildZone(Vec3(0.f), &z);
        z->price = price;
        z->maxLevel = maxLevel;
        z->parentRoom = room;
        z->priceType = ResourceType::Money;
        z->Construct(joystick, controller);
        return z;
    }

    // Hero into the zone; returns once the ring has fired (the 30th frame inside).
    void EnterAndFill() {
        PlaceHero(0.f, 0.f);
        Step(30);
    }
    // Frames of standing, recording every change of `collected` as an instalment.
    template <typename F>
    std::vector<int> Instalments(int frames, F collected) {
        std::vector<int> out;
        int before = collected();
        for (int i = 0; i < frames; ++i) {
            Step();
            int now = collected();
            if (now != before)
                out.push_back(now - before);
            before = now;
        }
        return out;
    }

    // The arguments of one token request. The target is a borrowed pointer that tests compare by
    // address.
    struct Token {
        Vec3 from;
        engine::Transform* to;
        ResourceType type;
        bool scaleEnd;
        float pause;
    };
    struct Floating {
        Vec3 at;
        std::string text;
        engine::Color color;
    };

    ResourcesStorage catalogue;
    Room* room = nullptr;
    RoomPart* part = nullptr;
    ZoneParts zone;
    std::vector<Token> tokens;
    std::vector<Floating> floating;
    engine::Subscriptions subscriptions;
};

}  // namespace zones_test
