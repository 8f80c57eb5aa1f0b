#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "app/desktop/UiLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hub/MinionInteractionZone.h"
#include "game/hub/PartInteractionZone.h"
#include "game/hub/Room.h"
#include "game/hub/RoomEventZone.h"
#include "game/hub/RoomInteractionZone.h"
#include "game/hub/RoomMinions.h"
#include "game/hub/RoomPart.h"
#include "game/hub/UpgradeRoomZone.h"
#include "game/presentation/CineCameraController.h"
#include "game/progress/MinionData.h"
#include "game/progress/RoomData.h"
#include "game/progress/RoomPartData.h"
#include "support/SessionFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Advance widths of DejaVu Sans, in ems, rounded up by kind of glyph.
float Ems(const std::string& text) {
    float ems = 0.f;
    for (char c : text) {
        if (c == ' ')
            ems += 0.32f;
        else if (c >= '0' && c <= '9')
            ems += 0.64f;
        else if (c >= 'A' && c <= 'Z')
            ems += (c == 'M' || c == 'W') ? 1.f : 0.75f;
        else if (c == 'm' || c == 'w')
            ems += 0.98f;
        else
            ems += 0.62f;
    }
    return ems;
}

struct Box {
    std::string what;
    Vec2 min, max;
};

bool Overlap(const Box& a, const Box& b) {
    // Boxes that only touch are apart.
    const float kTouch = 0.01f * std::min(a.max.y - a.min.y, b.max.y - b.min.y);
    return a.min.x + kTouch < b.max.x && b.min.x + kTouch < a.max.x && a.min.y + kTouch < b.max.y &&
           b.min.y + kTouch < a.max.y;
}

// The hub's payment zones on the real content, their labels laid out as the window lays out a
// world canvas.
class ZoneLabelLayoutTest : public SessionFixture {
protected:
    void SetUp() override {
        Begin();
        session->Start();
        RunUntil(7.0);  // loaded, the level started, the loading panel gone
        auto* controller = session->World().FindObjectOfType<CineCameraController>();
        camera = controller ? controller->CurrencyCamera() : nullptr;
        if (!camera)
            camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        camera->pixelWidth = 1280.f;
        camera->pixelHeight = 720.f;
        zones = session->World().FindObjectsOfType<PaymentZone>(true);
    }

    // Whatever the zone's kind, its record's collected amount of its price's resource.
    static void Collect(PaymentZone& zone, int amount) {
        CollectedResource* entry = nullptr;
        if (auto* room = dynamic_cast<RoomInteractionZone*>(&zone))
            entry = &room->parentRoom->RoomData->GetCollectedResource(zone.priceType);
        else if (auto* part = dynamic_cast<PartInteractionZone*>(&zone))
            entry = &part->parentPart->PartData->GetCollectedResource(zone.priceType);
        else if (auto* hire = dynamic_cast<MinionInteractionZone*>(&zone))
            entry = &hire->roomMinions->MinionData->GetCollectedResource(zone.priceType);
        else if (auto* upgrade = dynamic_cast<UpgradeRoomZone*>(&zone))
            entry = &upgrade->parentRoom->RoomData->GetCollectedResource(zone.priceType);
        ASSERT_NE(entry, nullptr) << zone.gameObject().name;
        entry->Count = amount;
    }

    // The texts and icons the label shows, in the plane of its rows (the title's parent), in
    // the label's units. Elements under a canvas of their own (the floor ring) lie elsewhere.
    static std::vector<Box> Layout(const RoomEventZone& zone) {
        std::vector<Box> boxes;
        const engine::Canvas* canvas = zone.gameObject().GetComponent<engine::Canvas>();
        EXPECT_NE(canvas, nullptr);
        if (!canvas || !zone.titleText)
            return boxes;
        float scale = 0.f;
        const UiLayout::Frame root = UiLayout::Root(*canvas, Vec2(1280.f, 720.f), scale);
        const engine::GameObject* plane = &zone.titleText->transform().parent()->gameObject();
        engine::Mat4 toPlane(1.f);
        struct Walk {
            const engine::GameObject* plane;
            engine::Mat4* toPlane;
            std::vector<Box>* boxes;
            void Visit(const engine::GameObject& object, const UiLayout::Frame& parent) {
                if (!object.activeSelf() || object.GetComponent<engine::Canvas>())
                    return;
                const UiLayout::Frame frame = UiLayout::Child(parent, object, true);
                if (&object == plane)
                    *toPlane = glm::inverse(frame.toRoot);
                const engine::Mat4 own = *toPlane * frame.toRoot;
                auto at = [&](Vec2 p) {
                    const Vec4 q = own * Vec4(p, 0.f, 1.f);
                    return Vec2(q.x, q.y);
                };
                if (auto* text = object.GetComponent<engine::Text>();
                    text && text->enabled() && !text->text.empty()) {
                    // Drawn as the window draws it: one line of the font's size, placed in
                    // the element's rectangle by the alignment.
                    const float width = Ems(text->text) * text->fontSize;
                    const float height = text->fontSize * 1.1f;
                    // Alignments run upper, middle, lower; left, centre, right in each.
                    const int column = static_cast<int>(text->alignment) % 3;
                    const int row = static_cast<int>(text->alignment) / 3;
                    const float left = frame.min.x + (frame.Size().x - width) * 0.5f * column;
                    const float top = frame.max.y - (frame.Size().y - height) * 0.5f * row;
                    Vec2 a = at({left, top - height}), b = at({left + width, top});
                    boxes->push_back(
                        {"text \"" + text->text + "\"", glm::min(a, b), glm::max(a, b)});
                }
                if (auto* image = object.GetComponent<engine::Image>();
                    image && image->enabled() && UiLayout::Paints(*image)) {
                    Vec2 a = at(frame.min), b = at(frame.max);
                    boxes->push_back({"icon " + image->sprite, glm::min(a, b), glm::max(a, b)});
                }
                for (const engine::Transform* child : object.transform().Children())
                    Visit(child->gameObject(), frame);
            }
        } walk{plane, &toPlane, &boxes};
        // The plane's frame is met before its children, which are all that is measured in it.
        for (const engine::Transform* child : zone.transform().Children())
            walk.Visit(child->gameObject(), root);
        return boxes;
    }

    // Every label's rows apart, through the price's punch and count, frame by frame.
    void ExpectLabelsApart(const char* state, int expectedLocks) {
        int locks = 0;
        for (PaymentZone* zone : zones) {
            zone->UpdateInfo();
            if (zone->roomEventZone->levelLockContainer->gameObject().activeSelf())
                ++locks;
        }
        EXPECT_EQ(locks, expectedLocks) << state;
        for (int frame = 0; frame < 24; ++frame) {
            session->Frame();
            for (PaymentZone* zone : zones) {
                const std::vector<Box> boxes = Layout(*zone->roomEventZone);
                const std::string where =
                    std::string(state) + ", " + zone->transform().parent()->gameObject().name +
                    "/" + zone->gameObject().name + ", frame " + std::to_string(frame);
                ASSERT_GE(boxes.size(), 2u) << where;
                for (size_t i = 0; i < boxes.size(); ++i) {
                    for (size_t j = i + 1; j < boxes.size(); ++j) {
                        EXPECT_FALSE(Overlap(boxes[i], boxes[j]))
                            << where << ": " << boxes[i].what << " over " << boxes[j].what;
                    }
                }
            }
        }
    }

    engine::Camera* camera = nullptr;
    std::vector<PaymentZone*> zones;
};

// Every room, part, upgrade and hire zone: the name on a row of its own, the price with its
// icon beside it (or the level needed in its place) on the next, nothing over anything.
TEST_F(ZoneLabelLayoutTest, NameAndPriceOrLevelNeverOverlapInAnyState) {
    int rooms = 0, parts = 0, hires = 0;
    for (PaymentZone* zone : zones) {
        rooms += dynamic_cast<RoomInteractionZone*>(zone) ? 1 : 0;
        parts += dynamic_cast<PartInteractionZone*>(zone) ? 1 : 0;
        hires += dynamic_cast<MinionInteractionZone*>(zone) ? 1 : 0;
    }
    ASSERT_GE(rooms, 4);
    ASSERT_GE(parts, 4);
    ASSERT_GE(hires, 1);

    // Below every target level: rooms and parts show the level needed.
    Record()->HeroData.Level = 0;
    ExpectLabelsApart("locked by level", rooms + parts);
    // Every price in full, then half paid.
    Record()->HeroData.Level = 99;
    ExpectLabelsApart("priced", 0);
    for (PaymentZone* zone : zones)
        Collect(*zone, zone->Price() / 2);
    ExpectLabelsApart("partly paid", 0);
}

// Seen from the hub camera, a label on show lies square to the view whichever way its room is
// turned: its coin is round on the screen, not a sliver, and its text is large enough to read.
TEST_F(ZoneLabelLayoutTest, LabelsOnShowFaceTheCameraWithARoundIconAndReadableText) {
    Record()->HeroData.Level = 99;
    for (PaymentZone* zone : zones)
        zone->UpdateInfo();
    session->Frame();
    int seen = 0;
    for (PaymentZone* zone : zones) {
        RoomEventZone& label = *zone->roomEventZone;
        if (!label.gameObject().activeInHierarchy() || !label.imageIcon)
            continue;
        const std::string where = zone->transform().parent()->gameObject().name;
        const engine::Transform& icon = label.imageIcon->transform();
        const Vec3 centre = icon.position();
        const Vec3 s = camera->WorldToScreenPoint(centre);
        if (s.z <= 0.f || s.x < 0.f || s.x > 1280.f || s.y < 0.f || s.y > 720.f)
            continue;
        ++seen;
        // Half a side of the icon's square along its own axes, on the screen.
        const float half = 30.f * icon.lossyScale().x;
        const Vec3 across = camera->WorldToScreenPoint(centre + icon.right() * half) - s;
        const Vec3 down = camera->WorldToScreenPoint(centre + icon.up() * half) - s;
        const float wide = glm::length(Vec2(across)), tall = glm::length(Vec2(down));
        EXPECT_GT(wide, 4.f) << where;
        EXPECT_NEAR(tall / wide, 1.f, 0.05f) << where << ": the icon is squashed";
        EXPECT_NEAR(std::abs(glm::dot(glm::normalize(Vec2(across)), glm::normalize(Vec2(down)))),
                    0.f, 0.05f)
            << where << ": the icon is sheared";
        EXPECT_GT(glm::dot(icon.forward(), camera->transform().forward()), 0.99f) << where;
        // The title's font size on the screen: at least the interface's smallest.
        const engine::Transform& title = label.titleText->transform();
        const float unit = glm::length(Vec2(
            camera->WorldToScreenPoint(title.position() + title.right() * title.lossyScale().x) -
            camera->WorldToScreenPoint(title.position())));
        EXPECT_GE(unit * label.titleText->fontSize, 14.f) << where;
    }
    EXPECT_GE(seen, 1) << "no zone label in view at the start of play";
}

}  // namespace
