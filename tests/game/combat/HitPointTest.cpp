#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "tests/game/resources/ResourcesFixture.h"

namespace resources_test {
namespace {

using HitPoints::HitPointController;
using HitPoints::HitPointObject;

class HitPointTest : public ResourcesTest {
protected:
    static constexpr engine::Color kRed{1.f, 0.f, 0.f, 1.f};

    struct ScreenBox {
        engine::Vec2 min, max;
    };
    static bool Overlap(const ScreenBox& a, const ScreenBox& b) {
        constexpr float kTouch = 0.5f;  // pixels
        return a.min.x + kTouch < b.max.x && b.min.x + kTouch < a.max.x &&
               a.min.y + kTouch < b.max.y && b.min.y + kTouch < a.max.y;
    }
    // Where a label's text is drawn on the screen: one line of its font, centred on the text's
    // place, as wide as DejaVu Sans sets its glyphs.
    ScreenBox TextOnScreen(const HitPointObject& label) const {
        const engine::Transform& t = label.TextMesh()->transform();
        const Vec3 centre = camera->WorldToScreenPoint(t.position());
        const Vec3 unit = camera->WorldToScreenPoint(t.position() + t.right() * t.lossyScale().x);
        const float pixels = glm::length(engine::Vec2(unit - centre)) * label.TextMesh()->fontSize;
        float ems = 0.f;
        for (char c : label.TextMesh()->text)
            ems += c == '+' ? 0.84f : c == '-' ? 0.36f : c == ' ' ? 0.32f : 0.64f;
        const engine::Vec2 half(ems * pixels * 0.5f, pixels * 0.5f);
        return {engine::Vec2(centre) - half, engine::Vec2(centre) + half};
    }
    // The icon's square, projected.
    ScreenBox IconOnScreen(const HitPointObject& label) const {
        const engine::Transform& t = label.iconHit->transform();
        ScreenBox box{engine::Vec2(1e9f), engine::Vec2(-1e9f)};
        for (float x : {-50.f, 50.f}) {
            for (float y : {-50.f, 50.f}) {
                const engine::Vec2 p(camera->WorldToScreenPoint(t.TransformPoint(Vec3(x, y, 0.f))));
                box.min = glm::min(box.min, p);
                box.max = glm::max(box.max, p);
            }
        }
        return box;
    }
};

TEST_F(HitPointTest, NumbersShowTheirSignAndZeroShowsNothing) {
    struct Case {
        int count;
        const char* shown;  // null: nothing shown
    };
    for (Case c : {Case{0, nullptr}, Case{7, "+7"}, Case{-7, "-7"}, Case{1234, "+1234"}}) {
        // Labels of earlier cases are still showing, since no time passes in the loop, so each
        // case is measured against the count just before it.
        const int before = ShowingLabels();
        HitPointController::PlayHitPointAction.Invoke(Vec3(1.f, 2.f, 3.f), c.count, kRed, "heart",
                                                      1.f);
        if (!c.shown) {
            EXPECT_EQ(ShowingLabels(), before) << c.count;
            continue;
        }
        ASSERT_EQ(ShowingLabels(), before + 1) << c.count;
        HitPointObject* label = LastShownLabel();
        EXPECT_EQ(label->TextMesh()->text, c.shown);
        EXPECT_EQ(label->TextMesh()->color, kRed);
        EXPECT_EQ(label->iconHit->sprite, "heart");
        EXPECT_TRUE(label->iconHit->enabled());
        EXPECT_TRUE(label->gameObject().activeSelf());
        // No frame has been stepped since the call, so the label must already stand at the
        // requested point.
        EXPECT_NEAR(glm::length(label->transform().position() - Vec3(1.f, 2.f, 3.f)), 0.f, 1e-4f);
    }
}

TEST_F(HitPointTest, TextWithoutIconHidesTheIconAndScalesTheContent) {
    HitPointController::PlayHitPointStringAction.Invoke(Vec3(0.f, 3.f, 0.f), "ATTACK!!!", kRed, "",
                                                        2.f);
    ASSERT_EQ(ShowingLabels(), 1);
    HitPointObject* label = LastShownLabel();
    EXPECT_EQ(label->TextMesh()->text, "ATTACK!!!");
    EXPECT_FALSE(label->iconHit->enabled());
    EXPECT_EQ(label->ContentContainer->localScale(), Vec3(2.f));
    // Turned to the rendering camera.
    const Vec3 toCamera = glm::normalize(camera->transform().position() - Vec3(0.f, 3.f, 0.f));
    EXPECT_NEAR(glm::dot(label->transform().forward(), toCamera), 1.f, 1e-3f);

    HitPointController::PlayHitPointStringAction.Invoke(Vec3(0.f), "", kRed, "", 1.f);
    EXPECT_EQ(ShowingLabels(), 2) << "an empty text is shown too";
}

TEST_F(HitPointTest, LabelsShowForTwoPointFourSecondsAndThePoolGrows) {
    ASSERT_EQ(hitPoints->HitPointObjects().size(), 15u);
    for (auto* label : hitPoints->HitPointObjects())
        EXPECT_FALSE(label->gameObject().activeSelf());
    // Twenty frames last a third of a second, far less than 2.4 s, so no label frees during the
    // loop. The first 15 requests use up the pool and the other five must each add a label.
    for (int i = 0; i < 20; ++i) {
        HitPointController::PlayHitPointAction.Invoke(Vec3(0.f), i + 1, kRed, "", 1.f);
        Step();
    }
    EXPECT_EQ(hitPoints->HitPointObjects().size(), 20u) << "five new labels";
    EXPECT_EQ(ShowingLabels(), 20);

    // The first label was shown 20 frames ago; it frees 2.4 s after it was shown.
    StepSeconds(2.4f - 20.f / 60.f - 2.f / 60.f);
    // The step above lasts 2.4 - 0.333 - 0.033 = 2.033 s, which makes the first label about 2.367
    // s old, two frames short of its end. Three more frames take it past 2.4 s.
    EXPECT_TRUE(hitPoints->HitPointObjects()[0]->IsBusy());
    StepSeconds(3.f / 60.f);
    EXPECT_FALSE(hitPoints->HitPointObjects()[0]->IsBusy());
    EXPECT_FALSE(hitPoints->HitPointObjects()[0]->gameObject().activeSelf());
    // The last label was shown 19 frames after the first, about 0.32 s, so half a second is enough
    // for the rest to run out.
    StepSeconds(0.5f);
    EXPECT_EQ(ShowingLabels(), 0);

    // All twenty are requested within one frame, so they are busy together and need the whole
    // grown pool.
    for (int i = 0; i < 20; ++i) {
        HitPointController::PlayHitPointAction.Invoke(Vec3(0.f), 1, kRed, "", 1.f);
    }
    EXPECT_EQ(hitPoints->HitPointObjects().size(), 20u) << "free labels are reused";
}

// The pool keeps its free labels in a set of its own: it must hand out the first free label in
// pool order, whatever order the labels were freed in.
TEST_F(HitPointTest, TheFirstFreeLabelOfThePoolIsShown) {
    const auto& labels = hitPoints->HitPointObjects();
    // Returns the index of the label that turned busy through this request, found by comparing the
    // busy flags before and after it. An index beyond the old flags is a label added by growth; -1
    // means that no label was taken.
    auto show = [&] {
        std::vector<bool> before;
        for (auto* label : labels)
            before.push_back(label->IsBusy());
        HitPointController::PlayHitPointAction.Invoke(Vec3(0.f), 1, kRed, "", 1.f);
        for (size_t i = 0; i < labels.size(); ++i) {
            if (labels[i]->IsBusy() && (i >= before.size() || !before[i]))
                return static_cast<int>(i);
        }
        return -1;
    };
    auto stepUntilFree = [&](int index) {
        // The limit of 300 frames, or 5 s, makes a label that never frees fail the check below
        // instead of looping forever.
        for (int frame = 0; frame < 300 && labels[static_cast<size_t>(index)]->IsBusy(); ++frame)
            Step();
        ASSERT_FALSE(labels[static_cast<size_t>(index)]->IsBusy());
    };
    EXPECT_EQ(show(), 0);
    Step();
    EXPECT_EQ(show(), 1);
    Step();
    EXPECT_EQ(show(), 2);
    stepUntilFree(0);
    // Label 1 must still be busy, so that 0 is the one used label that is free again.
    ASSERT_TRUE(labels[1]->IsBusy());
    EXPECT_EQ(show(), 0) << "freed first, first in the pool";
    stepUntilFree(2);  // 1 freed a frame before 2
    // Label 0 has been busy again since its second showing, so the free ones are 1, 2 and those
    // from 3 up. They must come out in that order, although 2 was freed last.
    EXPECT_EQ(show(), 1) << "the first free one, not the last freed";
    EXPECT_EQ(show(), 2);
    EXPECT_EQ(show(), 3);
    EXPECT_EQ(labels.size(), 15u);
}

// The label moves its content itself: the rise must follow a LocalMoveY tween of the same length
// and easing started at the same moment, frame by frame, and end exactly at RiseHeight.
TEST_F(HitPointTest, ContentRisesLikeATweenOfTheShowDuration) {
    GameObject* reference = scene->CreateGameObject("Reference");
    Step();
    HitPointController::PlayHitPointAction.Invoke(Vec3(0.f), 3, kRed, "", 1.f);
    engine::Tweens::LocalMoveY(reference->transform(), HitPointObject::RiseHeight,
                               HitPointObject::ShowDuration)
        .SetEase(engine::Ease::OutQuad);
    HitPointObject* label = LastShownLabel();
    ASSERT_NE(label, nullptr);
    const engine::Transform& content = *label->ContentContainer;
    EXPECT_EQ(content.localPosition(), Vec3(0.f));
    bool rose = false;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        ASSERT_EQ(content.localPosition().y, reference->transform().localPosition().y) << frame;
        rose = rose || (content.localPosition().y > 0.1f && content.localPosition().y < 0.9f);
    }
    EXPECT_TRUE(rose);
    EXPECT_EQ(content.localPosition().y, HitPointObject::RiseHeight);
    EXPECT_FALSE(label->IsBusy());

    // Played again while rising: the rise starts over from the bottom.
    HitPointController::PlayHitPointAction.Invoke(Vec3(0.f), 3, kRed, "", 1.f);
    label = LastShownLabel();
    StepSeconds(1.f);
    const float risen = label->ContentContainer->localPosition().y;
    ASSERT_GT(risen, 0.5f);
    label->Play(4, "");
    EXPECT_EQ(label->ContentContainer->localPosition().y, 0.f);
    Step();
    EXPECT_GT(label->ContentContainer->localPosition().y, 0.f);
    EXPECT_LT(label->ContentContainer->localPosition().y, 0.1f);
}

// The controller steps the showing labels through sets of one bit per label: a pool grown past
// one word of 64 labels must rise and hide the labels beyond it like the first ones. The labels
// stand apart, so that none is lifted over another.
TEST_F(HitPointTest, LabelsOfAGrownPoolRiseAndHide) {
    const auto& labels = hitPoints->HitPointObjects();
    for (int i = 0; i < 130; ++i)
        HitPointController::PlayHitPointAction.Invoke(Vec3(10.f * static_cast<float>(i), 0.f, 0.f),
                                                      i + 1, kRed, "", 1.f);
    ASSERT_EQ(labels.size(), 130u);
    Step();
    Step();
    for (size_t i : {size_t{0}, size_t{63}, size_t{64}, size_t{129}}) {
        EXPECT_GT(labels[i]->ContentContainer->localPosition().y, 0.f) << i;
        EXPECT_EQ(labels[i]->ContentContainer->localPosition().y,
                  labels[0]->ContentContainer->localPosition().y)
            << i;
    }
    StepSeconds(HitPointObject::ShowDuration);
    EXPECT_EQ(ShowingLabels(), 0);
    for (size_t i : {size_t{0}, size_t{64}, size_t{129}}) {
        EXPECT_FALSE(labels[i]->gameObject().activeSelf()) << i;
        EXPECT_EQ(labels[i]->ContentContainer->localPosition().y, HitPointObject::RiseHeight) << i;
    }
}

// Quick hits on one target, seen from above at 45 degrees as in the hub: no two texts and no
// text and icon cover each other while they show, and every icon sits left of its text. Played
// as plain numbers, each keeps its own text and time and starts above those still rising;
// played as numbers about the target, they merge into labels that grow, each measured again
// as its text widens.
TEST_F(HitPointTest, QuickNumbersOverOneTargetNeverCoverEachOther) {
    const Vec3 target(0.f, 0.f, 0.f);
    camera->transform().SetPosition(target + Vec3(0.f, 9.f, -9.f));
    camera->transform().LookAt(target + Vec3(0.f, 1.f, 0.f));
    camera->pixelWidth = 1280.f;
    camera->pixelHeight = 720.f;
    GameObject* person = scene->CreateGameObject("Person");
    // Places a hit lands, in the sphere of 1.5 over the body a person's hits fly from.
    const std::vector<Vec3> scatter = {
        {0.2f, 0.1f, -0.3f}, {-0.9f, 0.6f, 0.4f}, {0.f, 0.f, 0.f},       {1.1f, -0.5f, 0.2f},
        {-0.3f, 1.2f, 0.1f}, {0.5f, 0.3f, 1.f},   {-1.2f, -0.2f, -0.6f}, {0.1f, -0.9f, 0.5f}};
    for (bool aboutTarget : {false, true}) {
        SCOPED_TRACE(aboutTarget ? "about the target" : "plain numbers");
        struct Shown {
            HitPointObject* label;
            Vec3 at;
        };
        std::vector<Shown> shown;
        int hits = 0, maxUp = 0;
        for (int frame = 0; frame < 60 * 5; ++frame) {
            if (frame % 9 == 0 && frame < 60 * 2) {
                const Vec3 at = target + Vec3(0.f, 1.f, 0.f) + scatter[hits % scatter.size()];
                const int count = hits % 3 == 0 ? -150 : -(hits + 1);
                if (aboutTarget) {
                    // One icon throughout, as a person's hits have.
                    const int before = ShowingLabels();
                    HitPointController::PlayTargetHitPointAction.Invoke(person, at, count, kRed,
                                                                        "heart", 1.f);
                    if (ShowingLabels() > before)
                        shown.push_back({LastShownLabel(), at});
                } else {
                    HitPointController::PlayHitPointAction.Invoke(
                        at, count, kRed, hits % 4 == 3 ? "" : "heart", 1.f);
                    shown.push_back({LastShownLabel(), at});
                }
                ++hits;
            }
            Step();
            std::vector<HitPointObject*> up;
            for (auto* label : hitPoints->HitPointObjects()) {
                if (label->IsBusy())
                    up.push_back(label);
            }
            maxUp = std::max(maxUp, static_cast<int>(up.size()));
            std::vector<ScreenBox> boxes;
            for (HitPointObject* label : up) {
                const ScreenBox text = TextOnScreen(*label);
                boxes.push_back(text);
                if (label->iconHit->enabled()) {
                    const ScreenBox icon = IconOnScreen(*label);
                    EXPECT_LE(icon.max.x, text.min.x + 0.5f) << "icon right of its text";
                    boxes.push_back(icon);
                }
            }
            for (size_t i = 0; i < boxes.size(); ++i) {
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    ASSERT_FALSE(Overlap(boxes[i], boxes[j])) << "frame " << frame;
            }
        }
        EXPECT_EQ(hits, 14);
        if (aboutTarget) {
            // Hits 0.15 s apart merge for 1.2 s of a label's life: eight to a label.
            EXPECT_EQ(shown.size(), 2u);
            EXPECT_EQ(maxUp, 2);
        } else {
            EXPECT_GE(maxUp, 14) << "all of them showed at once";
        }
        EXPECT_EQ(ShowingLabels(), 0);
        // Each label was placed where its first number was asked for; only its content was
        // lifted.
        for (const Shown& s : shown)
            EXPECT_NEAR(glm::length(s.label->transform().position() - s.at), 0.f, 1e-4f);
    }
}

// Only numbers placed near each other stack: one over another target across the room starts
// at its own place, however many are showing elsewhere.
TEST_F(HitPointTest, NumbersFarApartAreNotLiftedByEachOther) {
    camera->transform().SetPosition(Vec3(0.f, 9.f, -9.f));
    camera->transform().LookAt(Vec3(0.f, 1.f, 0.f));
    camera->pixelWidth = 1280.f;
    camera->pixelHeight = 720.f;
    const Vec3 here(0.f, 1.f, 0.f);
    HitPointController::PlayHitPointAction.Invoke(here, -5, kRed, "heart", 1.f);
    HitPointController::PlayHitPointAction.Invoke(here, -6, kRed, "heart", 1.f);
    const float nearLift = LastShownLabel()->ContentContainer->localPosition().y;
    EXPECT_GT(nearLift, 0.f) << "a second number on the same spot stacks over the first";
    for (float x : {-12.f, 12.f}) {
        HitPointController::PlayHitPointAction.Invoke(here + Vec3(x, 0.f, 0.f), -7, kRed, "heart",
                                                      1.f);
        EXPECT_FLOAT_EQ(LastShownLabel()->ContentContainer->localPosition().y, 0.f) << x;
    }
}

// A number about a target adds to the label showing the target's last one when it comes
// within 0.5 s of it, has its sign, colour and icon, and the label has shown for less than
// 1.2 s; the merged label keeps its place and its time.
TEST_F(HitPointTest, QuickNumbersAboutOneTargetMergeIntoOneGrowingNumber) {
    GameObject* a = scene->CreateGameObject("A");
    GameObject* b = scene->CreateGameObject("B");
    constexpr engine::Color kGreen{0.f, 1.f, 0.f, 1.f};
    auto hit = [&](GameObject* target, int count, engine::Color color = kRed,
                   std::string_view icon = "heart") {
        HitPointController::PlayTargetHitPointAction.Invoke(target, Vec3(0.f, 1.f, 0.f), count,
                                                            color, icon, 1.f);
    };
    hit(a, -5);
    HitPointObject* first = LastShownLabel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->TextMesh()->text, "-5");
    const Vec3 textScale = first->TextMesh()->transform().localScale();
    StepSeconds(0.3f);
    hit(a, -5);
    EXPECT_EQ(ShowingLabels(), 1);
    EXPECT_EQ(first->TextMesh()->text, "-10");
    StepSeconds(0.3f);
    hit(a, -12);
    EXPECT_EQ(first->TextMesh()->text, "-22");
    EXPECT_EQ(first->TextMesh()->color, kRed);

    struct Case {
        const char* what;
        GameObject* target;
        int count;
        engine::Color color;
        std::string_view icon;
    };
    for (const Case& c :
         {Case{"another target", b, -5, kRed, "heart"},
          Case{"no target", nullptr, -5, kRed, "heart"},
          Case{"another colour", a, -5, kGreen, "heart"}, Case{"another icon", a, -5, kRed, ""},
          Case{"another sign", a, 5, kRed, "heart"}, Case{"nothing", a, 0, kRed, "heart"}}) {
        const int before = ShowingLabels();
        hit(c.target, c.count, c.color, c.icon);
        EXPECT_EQ(ShowingLabels(), before + (c.count == 0 ? 0 : 1)) << c.what;
        EXPECT_EQ(first->TextMesh()->text, "-22") << c.what;
    }

    // The label grew for 0.6 s: 0.55 s more and no hit, the next starts a label of its own.
    StepSeconds(0.55f);
    const int before = ShowingLabels();
    hit(a, -4);
    EXPECT_EQ(ShowingLabels(), before + 1);
    EXPECT_EQ(LastShownLabel()->TextMesh()->text, "-4");
    EXPECT_EQ(first->TextMesh()->text, "-22");
    // It hides 2.4 s after its first number, merged or not.
    StepSeconds(HitPointObject::ShowDuration - 1.15f - 2.f / 60.f);
    EXPECT_TRUE(first->IsBusy());
    StepSeconds(3.f / 60.f);
    EXPECT_FALSE(first->IsBusy());
    EXPECT_EQ(first->TextMesh()->transform().localScale(), textScale) << "its swell is over";
}

// However often a target is hit, a label merges for 1.2 s of its life at most: a steady stream
// of hits shows as a new growing number every 1.2 s.
TEST_F(HitPointTest, ASteadyStreamOfHitsStartsANewNumberEveryMergeAge) {
    GameObject* a = scene->CreateGameObject("A");
    std::vector<std::string> started;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        if (frame % 12 == 0) {  // every 0.2 s
            const int before = ShowingLabels();
            HitPointController::PlayTargetHitPointAction.Invoke(a, Vec3(0.f), -1, kRed, "", 1.f);
            if (ShowingLabels() > before)
                started.push_back(std::to_string(frame));
        }
        Step();
    }
    // Hits at 0, 0.2 ... 1.0 s merge; 1.2 s starts anew, 2.4 s again.
    EXPECT_EQ(started, (std::vector<std::string>{"0", "72", "144"}));
}

TEST_F(HitPointTest, DisabledControllerShowsNothing) {
    hitPoints->SetEnabled(false);
    EXPECT_FALSE(HitPointController::PlayHitPointAction.HasListeners());
    EXPECT_FALSE(HitPointController::PlayHitPointStringAction.HasListeners());
    EXPECT_FALSE(HitPointController::PlayTargetHitPointAction.HasListeners());
}

}  // namespace
}  // namespace resources_test
