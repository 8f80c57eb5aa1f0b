#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/desktop/LookTable.h"

namespace {

float Distance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The hero, the workers, the soldiers and the three mutant kinds can be told apart at a
// glance; the state looks and levels change a body's look.
TEST(LookTableTest, FightersLookDistinctAndStatesChangeTheirLook) {
    const engine::Color grey{0.8f, 0.8f, 0.8f, 1.f};
    const std::vector<std::string> kinds = {"Hero",  "Minion", "Soldier",
                                            "Angel", "Storm",  "Wolverine"};
    for (size_t i = 0; i < kinds.size(); ++i) {
        engine::Color a = LookTable::MaterialLook(kinds[i], grey).color;
        EXPECT_GT(Distance(a, grey), 0.1f) << kinds[i] << " looks like an unnamed shape";
        for (size_t j = i + 1; j < kinds.size(); ++j) {
            engine::Color b = LookTable::MaterialLook(kinds[j], grey).color;
            EXPECT_GT(Distance(a, b), 0.25f) << kinds[i] << " and " << kinds[j];
        }
    }
    // Unknown names and no name keep the shape's colour and its fade.
    const engine::Color faded{0.1f, 0.6f, 0.3f, 0.5f};
    EXPECT_EQ(LookTable::MaterialLook("", faded).color, faded);
    EXPECT_EQ(LookTable::MaterialLook("NotYetMade", faded).color, faded);
    EXPECT_EQ(LookTable::MaterialLook("Storm", faded).color.a, 0.5f);
    // The enemy look is red; the dead look has no colour left.
    engine::Color red = LookTable::MaterialLook("Red", grey).color;
    EXPECT_GT(red.r, 2.f * red.g);
    engine::Color dead = LookTable::MaterialLook("Dead", {0.9f, 0.2f, 0.1f, 1.f}).color;
    EXPECT_NEAR(dead.r, dead.g, 0.05f);
    // Levels: the kind's look, brighter with each level; a bad level reads as level 1.
    engine::Color l1 = LookTable::MaterialLook("Wolverine/Level1", grey).color;
    engine::Color l3 = LookTable::MaterialLook("Wolverine/Level3", grey).color;
    EXPECT_EQ(l1, LookTable::MaterialLook("Wolverine", grey).color);
    EXPECT_GT(l3.r + l3.g + l3.b, l1.r + l1.g + l1.b + 0.1f);
    EXPECT_EQ(LookTable::MaterialLook("Wolverine/Levelx", grey).color, l1);
}

}  // namespace

// A sprite's tint paints the images left white; the dark ring back tints only those, so a ring
// given a colour of its own (the hero's attack circle) keeps it. Icons are painted in their own
// colours: the image's colour (a greyed-out icon, a fade) multiplies them as it is.
TEST(LookTableTest, SpriteTintsRespectColouredRings) {
    const engine::Color white{1.f, 1.f, 1.f, 0.35f};
    const engine::Color orange{1.f, 0.35f, 0.2f, 0.8f};
    engine::Color zone = LookTable::ImageColor("ring_back", white);
    EXPECT_LT(zone.r + zone.g + zone.b, 0.6f) << "a white ring back is not dark";
    EXPECT_FLOAT_EQ(zone.a, 0.35f);
    EXPECT_EQ(LookTable::ImageColor("ring_back", orange), orange);
    const engine::Color grey{0.5f, 0.5f, 0.5f, 0.7f};
    EXPECT_EQ(LookTable::ImageColor("icon_money", grey), grey);
    EXPECT_EQ(LookTable::ImageColor("no_such_sprite", orange), orange);
}
