#include "app/desktop/LookTable.h"

#include <algorithm>
#include <array>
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
    NamedMaterial{"Money", {0.98f, 0.75f, 0.16f, 1.f}, 0.f},
    NamedMaterial{"DNA", {0.75f, 0.35f, 0.95f, 1.f}, 0.2f},
};

struct NamedSprite {
    std::string_view name;
    LookTable::Sprite look;
};

using Layout = LookTable::Layout;
constexpr Color kKeep{1.f, 1.f, 1.f, 1.f};

constexpr LookTable::Sprite Icon(icons::Painter paint, int pixels = 256) {
    return {true, Layout::Icon, paint, pixels, 1, kKeep, false};
}

// Every sprite name content uses, and the painter of its look.
constexpr std::array kSprites = {
    // Resources and rewards: money gold, DNA purple, XP cyan, as their tokens and counters.
    NamedSprite{"icon_money", Icon(icons::PaintCoin)},
    NamedSprite{"icon_dna", Icon(icons::PaintHelix)},
    NamedSprite{"icon_xp", Icon(icons::PaintXp)},
    NamedSprite{"icon_level", Icon(icons::PaintLevelUp)},
    NamedSprite{"icons/heart", Icon(icons::PaintHeart)},
    // The hero's upgrades (content/balance.json's PropertyIcon).
    NamedSprite{"icons/property_force", Icon(icons::PaintForce)},
    NamedSprite{"icons/property_speed", Icon(icons::PaintSpeed)},
    NamedSprite{"icons/property_health", Icon(icons::PaintHealth)},
    NamedSprite{"icons/property_level", Icon(icons::PaintLevelUp)},
    // The mutant kinds (MutantStorage) and the recruited mutants' counter.
    NamedSprite{"icons/mutant_angel", Icon(icons::PaintAngel)},
    NamedSprite{"icons/mutant_storm", Icon(icons::PaintStorm)},
    NamedSprite{"icons/mutant_wolverine", Icon(icons::PaintWolverine)},
    NamedSprite{"icons/mutants", Icon(icons::PaintMutants)},
    // The worlds of the level strip (content/levels.json).
    NamedSprite{"world_01", Icon(icons::PaintWorldGreen)},
    NamedSprite{"world_02", Icon(icons::PaintWorldDesert)},
    NamedSprite{"ui/lock", Icon(icons::PaintLock)},
    // The settings button: a light gear on a dark round plate.
    NamedSprite{"ui/gear", Icon(icons::PaintGear)},
    // Painted in white and greys: the image's colour gives them their hue.
    NamedSprite{"ui/star", Icon(icons::PaintStar)},
    NamedSprite{"ui/tutorial_hand", Icon(icons::PaintHand)},
    NamedSprite{"ui/joystick_back", Icon(icons::PaintJoystickBack)},
    NamedSprite{"ui/joystick_handle", Icon(icons::PaintJoystickHandle)},
    // The zone rings' backs, in their own dark and white so that they show on every floor; a
    // ring given a colour (the hero's attack circle) is tinted by it. The fills (white, in the
    // image's colour) cover the backs' band between the white lines.
    NamedSprite{"ring_back", Icon(icons::PaintRingBack)},
    NamedSprite{"ring_fill", Icon(icons::PaintRingFill)},
    NamedSprite{"ring_health", Icon(icons::PaintRingFill)},
    NamedSprite{"bar_back", {true, Layout::Sliced, icons::PaintBarBack, 64, 2, kKeep, false}},
    NamedSprite{"bar_fill", {true, Layout::Sliced, icons::PaintBarFill, 64, 2, kKeep, false}},
    // The promo and loading screen: the image's colour behind the lab's emblem.
    NamedSprite{"ui/promo_art",
                {true, Layout::Backdrop, icons::PaintPromoEmblem, 512, 1, kKeep, false}},
    // The splash while the game starts: the image's colour behind a tall helix.
    NamedSprite{"ui/splash_art",
                {true, Layout::Backdrop, icons::PaintSplashHelix, 512, 1, kKeep, false}},
    NamedSprite{"render/mutant_preview", {true, Layout::Preview, nullptr, 0, 1, kKeep, false}},
    // A panel's card: a rounded rectangle in the image's own colour.
    NamedSprite{"ui/panel", {true, Layout::Rounded, nullptr, 0, 1, kKeep, false}},
};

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
        // The average is darkened and lifted by 0.1, so black does not stay fully black. White
        // gives 0.55, with blue slightly higher at about 0.58.
        float grey = (base.r + base.g + base.b) / 3.f * 0.45f + 0.1f;
        return {Color{grey, grey, grey * 1.05f, base.a}};
    }
    if (name == "Unlit" || name == "Glow")
        return {base, 1.f};
    int level = 1;
    std::string_view kind = name;
    if (size_t slash = name.find("/Level"); slash != std::string_view::npos) {
        kind = name.substr(0, slash);
        // "/Level" is 6 characters long: in "Soldier/Level3" the slash is at 7, and the digits
        // start at 13.
        std::string_view digits = name.substr(slash + 6);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
        // The whole suffix must be a number of at least 1. "3x", an empty suffix or an overflowing
        // value falls back to level 1 while the kind is still used.
        if (error != std::errc() || end != digits.data() + digits.size() || level < 1)
            level = 1;
    }
    for (const NamedMaterial& m : kMaterials) {
        if (m.name == kind) {
            // Level 3 multiplies the colour by 1.24. The factor stops growing at level 10, where
            // it is 2.08, and Brighter caps each channel at 1.
            float k = 1.f + 0.12f * static_cast<float>(std::min(level, 10) - 1);
            Color c = Brighter(m.color, k);
            // The more transparent of table and shape wins, so a faded shape stays faded.
            c.a = std::min(c.a, base.a);
            // The glow uses the uncapped level: level 3 adds 0.08, and the sum stops at 1.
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
    return Placeholder();
}

const std::vector<std::string_view>& LookTable::SpriteNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const NamedSprite& s : kSprites)
            out.push_back(s.name);
        return out;
    }();
    return names;
}

LookTable::Sprite LookTable::Placeholder() {
    return {false, Layout::Icon, icons::PaintPlaceholder, 128, 1, kKeep, false};
}

Color LookTable::ImageColor(std::string_view sprite, Color color) {
    const Sprite look = SpriteLook(sprite);
    // White means exactly 1 in all three channels; alpha does not count, so a faded white image
    // still takes the tint.
    if (look.tintsWhiteOnly && !(color.r == 1.f && color.g == 1.f && color.b == 1.f))
        return color;
    const Color& t = look.tint;
    // For "icon_money", white at alpha 0.5 becomes (1, 0.8, 0.2, 0.5).
    return Color{color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}
