#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/IconPainter.h"
#include "app/desktop/LookTable.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using nlohmann::json;

Color ColorOf(const json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
            v.size() > 3 ? v[3].get<float>() : 1.f};
}

// A zone ring as content draws it: the back's and the fill's image colours.
struct ZoneRing {
    std::string where;
    Color back, fill;
};

struct Looks {
    std::vector<Color> floors;
    std::vector<ZoneRing> rings;
};

const json& Components(const json& node) {
    static const json none = json::array();
    return node.contains("components") ? node["components"] : none;
}

// The first image of a sprite at or under a node.
void FindImage(const json& node, const std::string& sprite, const json*& found) {
    if (found || !node.is_object())
        return;
    for (const json& c : Components(node)) {
        if (c.value("type", "") == "Image" && c.value("sprite", "") == sprite && c.contains("color"))
            found = &c;
    }
    if (node.contains("children")) {
        for (const json& child : node["children"])
            FindImage(child, sprite, found);
    }
}

// Floors (the corridor's and the rooms' floors, the battle levels' ground) and the zone rings
// of every scene and template.
void Walk(const json& node, const std::string& where, Looks& out) {
    if (node.is_array()) {
        for (const json& child : node)
            Walk(child, where, out);
        return;
    }
    if (!node.is_object())
        return;
    const std::string here = where + "/" + node.value("name", "?");
    for (const json& c : Components(node)) {
        const std::string type = c.value("type", "");
        const std::string material = c.value("material", "");
        if (type == "MeshRenderer" && c.contains("color") &&
            (material.find("floor") != std::string::npos || node.value("tag", "") == "Ground")) {
            out.floors.push_back(ColorOf(c["color"]));
        }
        if (type == "BarEventZoneCircle") {
            const json *back = nullptr, *fill = nullptr;
            FindImage(node, "ring_back", back);
            FindImage(node, "ring_fill", fill);
            if (back && fill)
                out.rings.push_back({here, ColorOf((*back)["color"]), ColorOf((*fill)["color"])});
        }
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() != "components")
            Walk(it.value(), it.key() == "children" ? here : where, out);
    }
}

Looks ContentLooks() {
    Looks looks;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(HELIX_CONTENT_DIR))) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        Walk(json::parse(in), entry.path().filename().string(), looks);
    }
    return looks;
}

float Luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// A painted pixel (premultiplied) of a sprite in an image's colour laid over `under`.
Color Over(Color premultiplied, const char* sprite, Color image, Color under) {
    const Color c = LookTable::ImageColor(sprite, image);
    const float a = premultiplied.a * c.a;
    return {premultiplied.r * c.r * c.a + under.r * (1.f - a),
            premultiplied.g * c.g * c.a + under.g * (1.f - a),
            premultiplied.b * c.b * c.a + under.b * (1.f - a), 1.f};
}

icons::IconCanvas Painted(const char* sprite) {
    const LookTable::Sprite look = LookTable::SpriteLook(sprite);
    icons::IconCanvas canvas(look.pixels * look.aspect, look.pixels);
    look.paint(canvas);
    return canvas;
}

// Every zone ring stands out from every floor it may lie on, light or dark: along its radius
// its outline differs clearly in brightness from the floor, and a full fill changes its band
// clearly from the empty ring.
TEST(RingLookTest, ZoneRingsAndTheirFillStandOutFromEveryFloor) {
    const Looks looks = ContentLooks();
    ASSERT_GE(looks.floors.size(), 6u) << "the corridor, the five rooms and the battle ground";
    ASSERT_GE(looks.rings.size(), 8u);
    const icons::IconCanvas back = Painted("ring_back"), fill = Painted("ring_fill");
    ASSERT_EQ(back.Width(), fill.Width());
    const int row = back.Height() / 2;
    for (const ZoneRing& ring : looks.rings) {
        SCOPED_TRACE(ring.where);
        for (const Color& floor : looks.floors) {
            float outline = 0.f, filled = 0.f;
            for (int x = back.Width() / 2; x < back.Width(); ++x) {
                const Color empty = Over(back.Pixel(x, row), "ring_back", ring.back, floor);
                outline = std::max(outline, std::abs(Luminance(empty) - Luminance(floor)));
                const Color full = Over(fill.Pixel(x, row), "ring_fill", ring.fill, empty);
                filled = std::max({filled, std::abs(full.r - empty.r), std::abs(full.g - empty.g),
                                   std::abs(full.b - empty.b)});
            }
            EXPECT_GT(outline, 0.4f) << "the outline hides on the floor " << floor.r << ", "
                                     << floor.g << ", " << floor.b;
            EXPECT_GT(filled, 0.3f) << "the fill hardly shows on the floor " << floor.r << ", "
                                    << floor.g << ", " << floor.b;
        }
    }
}

}  // namespace
