#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/IconPainter.h"
#include "app/desktop/LookTable.h"
#include "app/desktop/SpriteMesh.h"
#include "app/desktop/UiLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/combat/BattleZone.h"
#include "game/combat/Bot.h"
#include "game/combat/EnterBattleZone.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Level.h"
#include "game/frame/UIController.h"
#include "game/hero/PlayerController.h"
#include "game/hub/BarEventZoneCircle.h"
#include "game/progress/PlayerData.h"
#include "game/resources/ResourcesStorage.h"
#include "game/ui/InventoryItemView.h"
#include "game/ui/InventoryScreenAnimation.h"
#include "game/ui/LevelProgressionPanel.h"
#include "game/ui/RewardItem.h"
#include "game/ui/TitleXPItem.h"
#include "game/ui/UpgradeItem.h"
#include "support/SessionFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A sprite name in content and where it is.
struct SpriteUse {
    std::string file, pointer, key, name;
};

bool IsSpriteKey(const std::string& key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("sprite") != std::string::npos || lower.find("icon") != std::string::npos;
}

std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Every string under a key naming a sprite or an icon ("sprite", "Icon", "PropertyIcon",
// "iconMoney", "heartSprite"...) is a sprite name, but references to objects ("@...") and
// catalogues ("$...") and empty slots.
void Collect(const json& node, const std::string& file, const std::string& pointer,
             std::vector<SpriteUse>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string at = pointer + "/" + Escape(it.key());
            const json& value = it.value();
            if (value.is_string() && IsSpriteKey(it.key())) {
                const std::string name = value.get<std::string>();
                if (!name.empty() && name[0] != '@' && name[0] != '$')
                    out.push_back({file, at, it.key(), name});
            } else {
                Collect(value, file, at, out);
            }
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) {
            // The object's name or component's type beside its index, for a reader.
            std::string step = "/" + std::to_string(i);
            if (node[i].is_object()) {
                if (node[i].contains("name") && node[i]["name"].is_string())
                    step += " (" + node[i]["name"].get<std::string>() + ")";
                else if (node[i].contains("type") && node[i]["type"].is_string())
                    step += " (" + node[i]["type"].get<std::string>() + ")";
            }
            Collect(node[i], file, pointer + step, out);
        }
    }
}

std::vector<SpriteUse> ContentSprites() {
    std::vector<SpriteUse> uses;
    const fs::path root(HELIX_CONTENT_DIR);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        std::ifstream in(path);
        const json doc = json::parse(in);
        Collect(doc, "content/" + fs::relative(path, root).generic_string(), "", uses);
    }
    return uses;
}

// The hue in degrees (0 red, 120 green, 240 blue) of a colour.
float Hue(engine::Color c) {
    const float max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b});
    const float d = max - min;
    if (d <= 1e-6f)
        return 0.f;
    float h = 0.f;
    if (max == c.r)
        h = std::fmod((c.g - c.b) / d, 6.f);
    else if (max == c.g)
        h = (c.b - c.r) / d + 2.f;
    else
        h = (c.r - c.g) / d + 4.f;
    h *= 60.f;
    return h < 0.f ? h + 360.f : h;
}

float HueDistance(float a, float b) {
    const float d = std::abs(a - b);
    return std::min(d, 360.f - d);
}

// The average colour of a look's opaque, coloured pixels: its hue.
engine::Color Dominant(std::string_view sprite) {
    const LookTable::Sprite look = LookTable::SpriteLook(sprite);
    icons::IconCanvas canvas(look.pixels * look.aspect, look.pixels);
    look.paint(canvas);
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const engine::Color p = canvas.Pixel(x, y);
            if (p.a < 0.95f)
                continue;
            const float max = std::max({p.r, p.g, p.b}), min = std::min({p.r, p.g, p.b});
            if (max - min < 0.15f)
                continue;  // white letters, grey edges
            r += p.r;
            g += p.g;
            b += p.b;
            n += 1;
        }
    }
    if (n == 0)
        return {};
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1.f};
}

// A mesh's colour of the first MeshRenderer of a template in content/templates/.
engine::Color TemplateColour(const std::string& name) {
    for (const auto& entry : fs::directory_iterator(fs::path(HELIX_CONTENT_DIR) / "templates")) {
        std::ifstream in(entry.path());
        const json doc = json::parse(in);
        if (!doc.contains("templates") || !doc["templates"].contains(name))
            continue;
        std::vector<const json*> stack{&doc["templates"][name]};
        while (!stack.empty()) {
            const json* node = stack.back();
            stack.pop_back();
            if (!node->is_object())
                continue;
            if (node->contains("components")) {
                for (const json& c : (*node)["components"]) {
                    if (c.value("type", "") == "MeshRenderer" && c.contains("color")) {
                        const auto& v = c["color"];
                        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1.f};
                    }
                }
            }
            if (node->contains("children")) {
                for (const json& child : (*node)["children"])
                    stack.push_back(&child);
            }
        }
    }
    ADD_FAILURE() << "no template " << name << " with a mesh colour";
    return {};
}

}  // namespace

// A sprite name in content without a drawn look would show a placeholder: the content does
// not load in the tests. Every field that names a sprite is searched, wherever it is: images,
// catalogues (resources, worlds, rewards, mutant kinds), property sets, components.
TEST(SpriteLooksTest, EverySpriteNameInContentHasALook) {
    const std::vector<SpriteUse> uses = ContentSprites();
    std::set<std::string> keys;
    for (const SpriteUse& use : uses) {
        keys.insert(use.key);
        EXPECT_TRUE(LookTable::HasLook(use.name))
            << use.file << ":" << use.pointer << ": the sprite \"" << use.name
            << "\" has no look (add it to app/desktop/LookTable.cpp)";
    }
    // The search reaches every kind of field that names a sprite.
    for (const char* key :
         {"sprite", "Icon", "PropertyIcon", "icon", "iconMoney", "iconDNA", "heartSprite"}) {
        EXPECT_TRUE(keys.count(key)) << "no sprite name found under \"" << key << "\"";
    }
    // And the looks the brief lists are all named by content.
    std::set<std::string> names;
    for (const SpriteUse& use : uses)
        names.insert(use.name);
    for (const char* name :
         {"icon_money", "icon_dna", "icon_xp", "icons/heart", "icons/property_force",
          "icons/property_speed", "icons/property_health", "world_01", "world_02",
          "icons/mutant_angel", "icons/mutant_storm", "icons/mutant_wolverine", "ui/star",
          "ui/tutorial_hand", "ui/joystick_back", "ui/joystick_handle", "ring_back", "ring_fill",
          "ui/promo_art"}) {
        EXPECT_TRUE(names.count(name)) << name << " is not used by content";
    }
}

// Every look paints a picture: something inside a transparent margin, never a filled square;
// an unknown name gets the neutral placeholder, which is not a look.
TEST(SpriteLooksTest, EveryLookPaintsAShapeNotABox) {
    const std::vector<std::string_view>& names = LookTable::SpriteNames();
    EXPECT_GE(names.size(), 25u);
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        const LookTable::Sprite look = LookTable::SpriteLook(name);
        EXPECT_TRUE(look.known);
        if (look.layout == LookTable::Layout::Preview ||
            look.layout == LookTable::Layout::Rounded) {
            EXPECT_EQ(look.paint, nullptr) << "the preview shows the 3D stage, a card its colour";
            continue;
        }
        ASSERT_NE(look.paint, nullptr);
        ASSERT_GT(look.pixels, 0);
        // Powers of two, for the mipmaps.
        EXPECT_EQ(look.pixels & (look.pixels - 1), 0);
        EXPECT_EQ(look.aspect & (look.aspect - 1), 0);
        icons::IconCanvas canvas(look.pixels * look.aspect, look.pixels);
        look.paint(canvas);
        int opaque = 0;
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x)
                opaque += canvas.Pixel(x, y).a > 0.5f ? 1 : 0;
        }
        const float share =
            static_cast<float>(opaque) / static_cast<float>(canvas.Width() * canvas.Height());
        EXPECT_GT(share, 0.1f) << "hardly anything is painted";
        EXPECT_LT(share, 0.95f) << "a box";
        for (auto [x, y] : {std::pair{0, 0},
                            {canvas.Width() - 1, 0},
                            {0, canvas.Height() - 1},
                            {canvas.Width() - 1, canvas.Height() - 1}}) {
            EXPECT_LT(canvas.Pixel(x, y).a, 0.05f) << "a corner is painted";
        }
        // The mip chain goes down to one pixel and keeps the picture's coverage.
        const std::vector<icons::IconLevel> levels = icons::MipChain(canvas);
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(levels.back().width * levels.back().height, 1);
        EXPECT_NEAR(levels.back().rgba[3] / 255.f, share, 0.1f);
    }
    const LookTable::Sprite unknown = LookTable::SpriteLook("no/such_sprite");
    EXPECT_FALSE(unknown.known);
    EXPECT_FALSE(LookTable::HasLook("no/such_sprite"));
    EXPECT_FALSE(LookTable::HasLook(""));
    EXPECT_EQ(unknown.paint, LookTable::Placeholder().paint);
    ASSERT_NE(unknown.paint, nullptr);
    icons::IconCanvas canvas(unknown.pixels, unknown.pixels);
    unknown.paint(canvas);
    const engine::Color middle = canvas.Pixel(unknown.pixels / 4, unknown.pixels / 2);
    EXPECT_GT(middle.a, 0.9f);
    EXPECT_NEAR(middle.r, middle.b, 0.1f) << "the placeholder is grey";
}

// Money is gold, DNA purple and XP cyan, on the icon and on the resource's tokens.
TEST(SpriteLooksTest, ResourcesKeepOneHueOnIconAndToken) {
    EXPECT_LT(HueDistance(Hue(Dominant("icon_money")), 45.f), 15.f);
    EXPECT_LT(HueDistance(Hue(Dominant("icon_dna")), 275.f), 20.f);
    EXPECT_LT(HueDistance(Hue(Dominant("icon_xp")), 190.f), 15.f);
    // The experience badge's amount is in the XP icon's hue.
    const std::string format = TitleXPItem().xpTextFormat;
    const size_t hash = format.find('#');
    ASSERT_NE(hash, std::string::npos) << format;
    const auto badge = engine::RichText::HexColor(format.substr(hash, 7));
    ASSERT_TRUE(badge) << format;
    EXPECT_LT(HueDistance(Hue(*badge), Hue(Dominant("icon_xp"))), 20.f) << format;

    std::ifstream in(fs::path(HELIX_CONTENT_DIR) / "resources.json");
    const json catalogue = json::parse(in);
    int checked = 0;
    for (const json& resource : catalogue["resources"]) {
        const std::string type = resource["ResourceType"].get<std::string>();
        SCOPED_TRACE(type);
        const float icon = Hue(Dominant(resource["Icon"].get<std::string>()));
        for (const char* key :
             {"ResourceMoverTemplate", "ResourceBodyTemplate", "PickUpResourceTemplate"}) {
            const std::string name = resource[key].get<std::string>();
            EXPECT_LT(HueDistance(Hue(TemplateColour(name)), icon), 25.f) << name;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6);
}

// The polygons of an image: fills cut the rectangle (and its picture) without moving it.
TEST(SpriteLooksTest, MeshesFollowFillsAspectAndSlicing) {
    using Layout = LookTable::Layout;
    using Method = engine::Image::FillMethod;
    const engine::Vec2 lo(-50.f), hi(50.f);
    SpriteMesh mesh;
    SpriteMesh::Fill none;
    mesh.Build(lo, hi, Layout::Icon, 1.f, false, none, 1);
    EXPECT_NEAR(mesh.Area(), 10000.f, 1e-2f);
    ASSERT_EQ(mesh.polygons.size(), 1u);
    // The picture's top left corner is the rectangle's (y up, v down).
    for (const SpriteMesh::Vertex& v : mesh.vertices) {
        EXPECT_FLOAT_EQ(v.uv.x, (v.position.x - lo.x) / 100.f);
        EXPECT_FLOAT_EQ(v.uv.y, (hi.y - v.position.y) / 100.f);
    }
    // World canvases: cut into cells, the same area.
    mesh.Build(lo, hi, Layout::Icon, 1.f, false, none, 6);
    EXPECT_EQ(mesh.polygons.size(), 36u);
    EXPECT_NEAR(mesh.Area(), 10000.f, 1e-1f);

    SpriteMesh::Fill radial{true, Method::Radial360, 0.25f, true};
    mesh.Build(lo, hi, Layout::Icon, 1.f, false, radial, 1);
    EXPECT_NEAR(mesh.Area(), 2500.f, 1.f);
    // Clockwise from the top: the top right quarter.
    for (const SpriteMesh::Vertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_GE(v.position.y, -1e-3f);
    }
    radial.clockwise = false;
    radial.amount = 0.125f;
    mesh.Build(lo, hi, Layout::Icon, 1.f, false, radial, 6);
    EXPECT_NEAR(mesh.Area(), 1250.f, 1.f);
    for (const SpriteMesh::Vertex& v : mesh.vertices)
        EXPECT_LE(v.position.x, 1e-3f);
    radial.amount = 0.75f;
    mesh.Build(lo, hi, Layout::Icon, 1.f, false, radial, 1);
    EXPECT_NEAR(mesh.Area(), 7500.f, 1.f);
    radial.amount = 0.f;
    mesh.Build(lo, hi, Layout::Icon, 1.f, false, radial, 1);
    EXPECT_TRUE(mesh.polygons.empty());

    const SpriteMesh::Fill bar{true, Method::Horizontal, 0.3f, true};
    mesh.Build(lo, hi, Layout::Icon, 1.f, false, bar, 1);
    EXPECT_NEAR(mesh.Area(), 3000.f, 1e-2f);
    for (const SpriteMesh::Vertex& v : mesh.vertices) {
        EXPECT_LE(v.position.x, -20.f + 1e-3f);
        EXPECT_LE(v.uv.x, 0.3f + 1e-5f) << "the picture is cut, not squeezed";
    }

    // An icon keeping its aspect in a wide rectangle: a centred square.
    mesh.Build({0.f, 0.f}, {300.f, 100.f}, Layout::Icon, 1.f, true, none, 1);
    EXPECT_NEAR(mesh.Area(), 10000.f, 1e-2f);
    for (const SpriteMesh::Vertex& v : mesh.vertices)
        EXPECT_TRUE(std::abs(v.position.x - 100.f) < 1e-3f ||
                    std::abs(v.position.x - 200.f) < 1e-3f);

    // A bar: round ends a height wide each, the middle stretched.
    mesh.Build({0.f, 0.f}, {600.f, 60.f}, Layout::Sliced, 2.f, true, none, 1);
    ASSERT_EQ(mesh.polygons.size(), 3u);
    EXPECT_NEAR(mesh.Area(), 36000.f, 1e-1f);
    const SpriteMesh::Vertex& capEnd = mesh.vertices[1];
    EXPECT_FLOAT_EQ(capEnd.position.x, 30.f);
    EXPECT_FLOAT_EQ(capEnd.uv.x, 0.25f);
    // Narrower than high: two squeezed ends.
    mesh.Build({0.f, 0.f}, {20.f, 60.f}, Layout::Sliced, 2.f, false, none, 1);
    EXPECT_EQ(mesh.polygons.size(), 2u);
    EXPECT_NEAR(mesh.Area(), 1200.f, 1e-2f);

    // A backdrop's emblem: a square half the shorter side, above the middle.
    mesh.Build({0.f, 0.f}, {720.f, 1280.f}, Layout::Backdrop, 1.f, false, none, 1);
    EXPECT_NEAR(mesh.Area(), 360.f * 360.f, 1.f);
    engine::Vec2 emblemMin, emblemMax;
    SpriteMesh::EmblemRect({0.f, 0.f}, {720.f, 1280.f}, emblemMin, emblemMax);
    EXPECT_GT((emblemMin.y + emblemMax.y) * 0.5f, 640.f);
}

namespace {

// The real game: every image on screen shows a look, or is a plain coloured shape; none is an
// empty icon slot (a white image without a sprite, which draws nothing).
class SpriteLooksSessionTest : public SessionFixture {
protected:
    static std::string PathOf(const engine::GameObject& object) {
        std::string path = object.name;
        for (engine::Transform* t = object.transform().parent(); t; t = t->parent())
            path = t->gameObject().name + "/" + path;
        return path;
    }
    // Checks every image in the scene that is drawn now; returns the sprites seen.
    std::set<std::string> CheckImages(const char* when) {
        SCOPED_TRACE(when);
        std::set<std::string> seen;
        for (engine::Image* image : session->World().FindObjectsOfType<engine::Image>()) {
            if (!image->enabled() || !image->gameObject().activeInHierarchy())
                continue;
            const std::string path = PathOf(image->gameObject());
            if (image->HasSprite()) {
                seen.insert(image->sprite);
                EXPECT_TRUE(LookTable::HasLook(image->sprite))
                    << path << " shows the sprite \"" << image->sprite << "\", which has no look";
            } else if (image->color.a > 0.f) {
                EXPECT_TRUE(UiLayout::Paints(*image))
                    << path << " is an icon left without a sprite: it draws nothing";
            }
        }
        return seen;
    }
    void Step(float seconds) { RunUntil(session->Time() + seconds); }
};

TEST_F(SpriteLooksSessionTest, EveryImageShownHasALookFromThePromoToTheResult) {
    Begin();
    session->Start();
    RunUntil(3.0);
    CheckImages("the promo panel");
    RunUntil(8.0);
    Record()->Inventory.AddResource(ResourceType::Money, 120);
    Record()->Inventory.AddResource(ResourceType::DNA, 30);
    Step(1.f);
    std::set<std::string> seen = CheckImages("the game panel");
    for (const char* name : {"icon_money", "icon_dna", "world_01", "ui/joystick_back", "ring_back",
                             "ring_fill", "icons/mutants"}) {
        EXPECT_TRUE(seen.count(name)) << name << " is not on the game panel";
    }
    engine::Scene& world = session->World();
    // The zone rings keep the size content gives their world canvas while they pulse.
    int rings = 0;
    for (BarEventZoneCircle* ring : world.FindObjectsOfType<BarEventZoneCircle>()) {
        ASSERT_NE(ring->canvasContainer, nullptr);
        EXPECT_LT(ring->canvasContainer->localScale().x, 0.02f) << PathOf(ring->gameObject());
        EXPECT_GT(ring->canvasContainer->localScale().x, 0.005f) << PathOf(ring->gameObject());
        ++rings;
    }
    EXPECT_GE(rings, 4);
    // The counters take their icons from the resource catalogue, in the resource's hue.
    int counters = 0;
    for (InventoryItemView* view : world.FindObjectsOfType<InventoryItemView>()) {
        ASSERT_NE(view->iconImage, nullptr);
        ASSERT_NE(view->countText, nullptr);
        const engine::Color icon = Dominant(view->iconImage->sprite);
        EXPECT_LT(HueDistance(Hue(view->countText->color), Hue(icon)), 25.f)
            << PathOf(view->gameObject()) << ": the count is not in its icon's hue";
        ++counters;
    }
    EXPECT_EQ(counters, 2);

    // Tokens fly to the counters with the resource's icon.
    auto* flights = world.FindObjectOfType<InventoryScreenAnimation>(true);
    ASSERT_NE(flights, nullptr);
    flights->PlayAnimation(engine::Vec3(0.f), ResourceType::DNA, 3);
    session->Frame();
    seen = CheckImages("tokens flying");
    EXPECT_TRUE(seen.count("icon_dna"));

    UIController::RequestShowAlone(UIPanelType::Store);
    Step(0.5f);
    seen = CheckImages("the store");
    int rows = 0;
    for (UpgradeItem* item : world.FindObjectsOfType<UpgradeItem>()) {
        ASSERT_NE(item->imageIcon, nullptr);
        EXPECT_TRUE(LookTable::HasLook(item->imageIcon->sprite)) << item->imageIcon->sprite;
        ++rows;
    }
    EXPECT_GE(rows, 3);
    for (const char* name :
         {"icons/property_force", "icons/property_speed", "icons/property_health"})
        EXPECT_TRUE(seen.count(name)) << name << " is not in the store";

    UIController::RequestShowAlone(UIPanelType::UpgradeMutants);
    Step(0.5f);
    CheckImages("the mutant panel");
    UIController::RequestShowAlone(UIPanelType::Game);
    Step(0.5f);

    // A won level: the result panel lists money and experience with their icons.
    auto* entry = world.FindObjectOfType<EnterBattleZone>(true);
    auto* zone = world.FindObjectOfType<BattleZone>(true);
    auto* hero = world.FindObjectOfType<PlayerController>(true);
    ASSERT_TRUE(entry && zone && hero);
    entry->EnterBattle();
    ASSERT_NE(zone->Level(), nullptr);
    Step(2.2f);
    CheckImages("in battle");
    engine::Transform* trigger = zone->Level()->gameObject().transform().Find("StartTrigger");
    ASSERT_NE(trigger, nullptr);
    hero->transform().SetPosition(trigger->position());
    Step(0.2f);
    for (Bot* enemy : zone->Level()->enemies)
        enemy->HeroStats()->Damage(hero->HeroStats(), 100000);
    Step(1.5f);
    ASSERT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::LevelResult);
    seen = CheckImages("the result panel");
    int rewards = 0;
    for (RewardItem* item : world.FindObjectsOfType<RewardItem>()) {
        EXPECT_TRUE(LookTable::HasLook(item->iconImage->sprite)) << item->iconImage->sprite;
        ++rewards;
    }
    EXPECT_GE(rewards, 2);
    EXPECT_TRUE(seen.count("icon_xp")) << "the experience reward has no icon";
    EXPECT_TRUE(seen.count("icon_money"));
}

}  // namespace
