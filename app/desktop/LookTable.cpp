#include "app/desktop/LookTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

using engine::Color;

struct NamedMaterial {
    std::string_view name;
    Color color;
    float emission;
};

// Who is who in the hub and in battle: the hero, the hub's workers, the rifle soldiers and
// the three mutant kinds, each a colour of its own.
constexpr std::array kMaterials = {
    NamedMaterial{"Hero", {0.2f, 0.45f, 0.95f, 1.f}, 0.f},
    NamedMaterial{"Minion", {0.98f, 0.78f, 0.18f, 1.f}, 0.f},
    NamedMaterial{"Soldier", {0.36f, 0.42f, 0.27f, 1.f}, 0.f},
    NamedMaterial{"SoldierGear", {0.75f, 0.15f, 0.12f, 1.f}, 0.f},
    NamedMaterial{"Angel", {0.93f, 0.93f, 0.98f, 1.f}, 0.f},
    NamedMaterial{"Storm", {0.35f, 0.75f, 0.95f, 1.f}, 0.f},
    NamedMaterial{"Wolverine", {0.55f, 0.33f, 0.16f, 1.f}, 0.f},
    NamedMaterial{"Dummy", {0.8f, 0.68f, 0.5f, 1.f}, 0.f},
    NamedMaterial{"Placeholder", {0.6f, 0.8f, 1.f, 0.35f}, 0.f},
    NamedMaterial{"Money", {0.3f, 0.8f, 0.35f, 1.f}, 0.f},
    NamedMaterial{"DNA", {0.75f, 0.35f, 0.95f, 1.f}, 0.2f},
};

struct NamedSprite {
    std::string_view name;
    LookTable::Sprite look;
};

constexpr std::array kSprites = {
    NamedSprite{"icon_money", {LookTable::Shape::Round, {1.f, 0.8f, 0.2f, 1.f}}},
    NamedSprite{"icon_dna", {LookTable::Shape::Round, {0.75f, 0.4f, 1.f, 1.f}}},
    // The zone rings' backs: dark, so that they show on the light lab floor; a ring given a
    // colour (the hero's attack circle) shows that colour.
    NamedSprite{"ring_back", {LookTable::Shape::Ring, {0.12f, 0.14f, 0.2f, 1.f}, true}},
    // The worlds of the level strip.
    NamedSprite{"world_01", {LookTable::Shape::Round, {0.3f, 0.75f, 0.55f, 1.f}}},
    NamedSprite{"world_02", {LookTable::Shape::Round, {0.95f, 0.55f, 0.2f, 1.f}}},
    // A panel's card: a rounded rectangle in the image's own colour.
    NamedSprite{"ui/panel", {LookTable::Shape::RoundedRect, {1.f, 1.f, 1.f, 1.f}}},
    NamedSprite{"ui/star", {LookTable::Shape::Round, {1.f, 0.82f, 0.15f, 1.f}}},
};

bool Has(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

Color Brighter(Color c, float k) {
    return Color{std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a};
}

}  // namespace

LookTable::Material LookTable::MaterialLook(std::string_view name, Color base) {
    if (name.empty())
        return {base};
    if (name == "Red")
        return {Color{0.85f, 0.12f, 0.1f, base.a}};
    if (name == "Dead") {
        float grey = (base.r + base.g + base.b) / 3.f * 0.45f + 0.1f;
        return {Color{grey, grey, grey * 1.05f, base.a}};
    }
    if (name == "Unlit" || name == "Glow")
        return {base, 1.f};
    int level = 1;
    std::string_view kind = name;
    if (size_t slash = name.find("/Level"); slash != std::string_view::npos) {
        kind = name.substr(0, slash);
        std::string_view digits = name.substr(slash + 6);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        if (error != std::errc() || end != digits.data() + digits.size() || level < 1)
            level = 1;
    }
    for (const NamedMaterial& m : kMaterials) {
        if (m.name == kind) {
            float k = 1.f + 0.12f * static_cast<float>(std::min(level, 10) - 1);
            Color c = Brighter(m.color, k);
            c.a = std::min(c.a, base.a);
            return {c, std::min(1.f, m.emission + 0.04f * static_cast<float>(level - 1))};
        }
    }
    return {base};
}

LookTable::Sprite LookTable::SpriteLook(std::string_view name) {
    for (const NamedSprite& s : kSprites) {
        if (s.name == name)
            return s.look;
    }
    Sprite look;
    if (Has(name, "ring"))
        look.shape = Shape::Ring;
    else if (Has(name, "circle") || Has(name, "round") || Has(name, "joystick"))
        look.shape = Shape::Round;
    return look;
}

Color LookTable::ImageColor(std::string_view sprite, Color color) {
    const Sprite look = SpriteLook(sprite);
    if (look.tintsWhiteOnly && !(color.r == 1.f && color.g == 1.f && color.b == 1.f))
        return color;
    const Color& t = look.tint;
    return Color{color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}
