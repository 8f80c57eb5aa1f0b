/*
 * Provides a fixture that puts a hero, a recording vibrator and hand-wired zones into one scene.
 * SetUp runs the hero fixture first, then swaps in the vibrator and lands the hero away from the
 * origin. BuildZone creates a zone's objects in one batch, connects their components to each other
 * and hands the pointers back in ZoneParts. A test can then place the hero at a distance worked
 * out by DistanceFor, step the scene and read the ring, the labels or the recorded vibrations.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../hero/HeroFixture.h"
#include "engine/platform/Vibrator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointController.h"
#include "game/frame/UIController.h"
#include "game/hub/BarEventTrigger.h"
#include "game/hub/BarEventZoneCircle.h"
#include "game/hub/RoomEventZone.h"
#include "game/resources/ResourcePoolController.h"

namespace zones_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// A zone's ring, trigger and label, built the way the zone templates build them.
struct ZoneParts {
    // These are plain pointers to objects and components created through the scene. They do not
    // keep the zone alive, so they must not be used once it is destroyed.
    GameObject* root = nullptr;
    GameObject* label = nullptr;
    engine::SphereCollider* sphere = nullptr;
    BarEventTrigger* trigger = nullptr;
    BarEventZoneCircle* ring = nullptr;
    engine::Image* fill = nullptr;
    engine::Transform* canvas = nullptr;
    RoomEventZone* labelZone = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* lockText = nullptr;
    engine::Text* titleText = nullptr;
    engine::Image* icon = nullptr;
};

// The hero of HeroTest standing on the floor at the origin, the game panel current, a
// recording vibrator, and helpers that build zones and move the hero.
class ZonesTest : public hero_test::HeroTest {
protected:
    // BuildZone gives this radius to the sphere and DistanceFor adds it back, so both have to use
    // the same constant.
    static constexpr float kRadius = 1.2f;

    void SetUp() override {
        HeroTest::SetUp();
        vibrator = std::make_shared<engine::RecordingVibrator>();
        engine::Vibrator::Install(vibrator);
        UIController::CurrencyPanelType = UIPanelType::Game;
        hero->transform().SetPosition(Vec3(0.f, 0.f, -10.f));
        PrepareAndLand();
        // The position is set again because landing may have moved the hero. The test then starts
        // at exactly z = -10, well outside the 1.2 radius of a zone built at the origin.
        hero->transform().SetPosition(Vec3(0.f, 0.f, -10.f));
        Step();
    }
    void TearDown() override {
        // Install is a static call, so the recorder is replaced here to keep it from receiving the
        // calls of later tests.
        engine::Vibrator::Install(std::make_shared<engine::NullVibrator>());
        HeroTest::TearDown();
    }

    // A zone at `position`; the trigger's sphere is centred at the hero mover's height so
    // that distances are horizontal. The payment component, if any, goes on the root.
    template <typename Payment = void>
    ZoneParts BuildZone(Vec3 position, Payment** payment = nullptr) {
        ZoneParts z;
        scene->BeginBatch();
        // The tree is Zone > Label, and below Label come Ring > Canvas > Fill, then Title, Price
        // with Icon and Amount, and Lock with Text.
        z.root = scene->CreateGameObject("Zone");
        z.root->transform().SetPosition(position);
        z.label = scene->CreateGameObject("Label", &z.root->transform());
        z.label->AddComponent<engine::Canvas>();
        z.labelZone = z.label->AddComponent<RoomEventZone>();
        GameObject* ringObject = scene->CreateGameObject("Ring", &z.label->transform());
        z.sphere = ringObject->AddComponent<engine::SphereCollider>(kRadius, true);
        // If the centre were not level with the hero mover, part of the distance would be vertical
        // and DistanceFor would no longer give the real separation.
        z.sphere->center = Vec3(0.f, 1.f, 0.f);
        z.trigger = ringObject->AddComponent<BarEventTrigger>();
        z.trigger->sphereTrigger = z.sphere;
        z.trigger->playerController = controller;
        z.ring = ringObject->AddComponent<BarEventZoneCircle>();
        z.ring->eventTrigger = z.trigger;
        z.ring->joystick = joystick;
        GameObject* canvasObject = scene->CreateGameObject("Canvas", &ringObject->transform());
        canvasObject->AddComponent<engine::RectTransform>();
        z.canvas = &canvasObject->transform();
        z.ring->canvasContainer = z.canvas;
        GameObject* fillObject = scene->CreateGameObject("Fill", z.canvas);
        fillObject->AddComponent<engine::RectTransform>();
        z.fill = fillObject->AddComponent<engine::Image>();
        z.fill->fillAmount = 0.f;
        z.ring->fillImage = z.fill;

        z.titleText = TextChild(z.label, "Title", "");
        GameObject* price = scene->CreateGameObject("Price", &z.label->transform());
        z.labelZone->priceContainer = price->AddComponent<engine::RectTransform>();
        GameObject* iconObject = scene->CreateGameObject("Icon", &price->transform());
        iconObject->AddComponent<engine::RectTransform>();
        z.icon = iconObject->AddComponent<engine::Image>();
        z.priceText = TextChild(price, "Amount", "0");
        GameObject* lock = scene->CreateGameObject("Lock", &z.label->transform());
        // The lock starts hidden, so a test that finds it active knows that the zone's own code
        // turned it on.
        lock->SetActive(false);
        z.labelZone->levelLockContainer = lock->AddComponent<engine::RectTransform>();
        z.lockText = TextChild(lock, "Text", "Level 0");
        z.labelZone->imageIcon = z.icon;
        z.labelZone->titleText = z.titleText;
        z.labelZone->priceText = z.priceText;
        z.labelZone->levelLockText = z.lockText;
        // This has to be `if constexpr`: for `void` the body could not compile, since there is no
        // component type to add.
        if constexpr (!std::is_void_v<Payment>) {
            Payment* p = z.root->AddComponent<Payment>();
            p->barEventTrigger = z.trigger;
            p->barEventZone = z.ring;
            p->roomEventZone = z.labelZone;
            p->playerStorageSO = &playerStorage;
            if (payment)
                *payment = p;
        }
        scene->EndBatch();
        return z;
    }

    engine::Text* TextChild(GameObject* parent, const char* name, const char* text) {
        GameObject* o = scene->CreateGameObject(name, &parent->transform());
        o->AddComponent<engine::RectTransform>();
        auto* t = o->AddComponent<engine::Text>();
        t->text = text;
        return t;
    }

    // Puts the hero at a point of the floor (x, z) without running.
    void PlaceHero(float x, float z) { hero->transform().SetPosition(Vec3(x, 0.f, z)); }
    // The hero's horizontal distance to the zone centre at which it is `separation` away
    // from the sphere.
    float DistanceFor(float separation) const {
        // For a mover radius of 0.3, a separation of 0.1 gives 1.2 + 0.3 + 0.1 = 1.6. Zero means
        // just touching, and a negative value puts the hero inside the sphere's reach.
        return kRadius + controller->CollisionRadius() + separation;
    }

    int Vibrations(int64_t ms) const {
        int n = 0;
        // Only calls of the Duration kind with exactly this length count; each match adds one,
        // because the && result converts to 0 or 1.
        for (const auto& c : vibrator->Calls())
            n += c.kind == engine::RecordingVibrator::Kind::Duration && c.milliseconds == ms;
        return n;
    }

    std::shared_ptr<engine::RecordingVibrator> vibrator;
};

}  // namespace zones_test
