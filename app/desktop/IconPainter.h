#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/math/Vec.h"

// The pictures of interface sprites, painted in software from vector shapes: no image files,
// no GL. A painter draws one picture on an IconCanvas (flat colours with a soft gradient, a
// darker outline, a highlight: see /work/shared/LOOK.md); the window turns the canvas into a
// mipmapped texture once (IconPainter::MipChain), so the picture stays crisp from 24 px to
// 200 px and fades, fills and world canvases work as for any textured quad.
//
// Painter units: y runs down, the canvas is Aspect() units wide and 1 unit high, whatever its
// pixel size.
namespace icons {

using engine::Color;
using engine::Vec2;

// Closed contours filled by the non-zero rule. Every builder adds its contour turning the same
// way, so overlapping pieces merge; a hole turns the other way and cuts what lies under it.
class Path {
public:
    Path& Polygon(std::span<const Vec2> points, bool hole = false);
    Path& Polygon(std::initializer_list<Vec2> points, bool hole = false);
    Path& Circle(Vec2 centre, float radius, bool hole = false);
    // `turn` in radians.
    Path& Ellipse(Vec2 centre, Vec2 radii, float turn = 0.f, bool hole = false);
    Path& RoundRect(Vec2 min, Vec2 max, float radius, bool hole = false);
    // `points` tips between `outer` and `inner` radii, the first straight up turned by `turn`.
    Path& Star(Vec2 centre, float outer, float inner, int points, float turn = 0.f);
    // A band between two radii from angle `from` to `to` (radians, 0 right, clockwise on
    // screen since y runs down).
    Path& Arc(Vec2 centre, float outer, float inner, float from, float to);
    // A line `width` wide along the points with round joins and ends.
    Path& Stroke(std::span<const Vec2> points, float width, bool closed = false);
    Path& Stroke(std::initializer_list<Vec2> points, float width, bool closed = false);
    // Every contour of the path stroked: the band `width` wide centred on its outline.
    Path& Outline(const Path& of, float width);
    Path& Add(const Path& other);

    bool Empty() const { return contours.empty(); }
    // The box round every point (min, max).
    void Bounds(Vec2& min, Vec2& max) const;

    std::vector<std::vector<Vec2>> contours;
};

// Points along a cubic Bezier curve from p0 to p3 (p0 excluded, p3 included), appended.
void Cubic(std::vector<Vec2>& out, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int steps = 16);

// A colour of a fill: plain, or a gradient between two points or out from a centre.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color a{1.f, 1.f, 1.f, 1.f}, b{1.f, 1.f, 1.f, 1.f};
    Vec2 p0{0.f}, p1{0.f};  // linear: a at p0, b at p1; radial: a at p0, b at radius p1.x

    static Paint Solid(Color c) { return Paint{Kind::Solid, c, c, {}, {}}; }
    static Paint Linear(Vec2 from, Color a, Vec2 to, Color b) {
        return Paint{Kind::Linear, a, b, from, to};
    }
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
        return Paint{Kind::Radial, inner, outer, centre, Vec2(radius, 0.f)};
    }
    Color At(Vec2 p) const;
};

// An RGBA picture being painted (premultiplied, floating point), with shapes composed over it
// with anti-aliased edges.
class IconCanvas {
public:
    IconCanvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    float Aspect() const { return static_cast<float>(width) / static_cast<float>(height); }

    void Fill(const Path& path, const Paint& paint);
    void Fill(const Path& path, Color colour) { Fill(path, Paint::Solid(colour)); }
    // Only where `clip` covers (a highlight kept inside its body).
    void FillClipped(const Path& path, const Paint& paint, const Path& clip);
    // The house style: the body with a darker outline `width` wide round it (half of it
    // outside the body), filled top to bottom from a lighter to a darker shade of `base`.
    void Body(const Path& body, Color base, float outline);
    // Like Body with the paint given.
    void Body(const Path& body, const Paint& paint, Color outline, float width);

    // Premultiplied colour of a pixel (x right, y down).
    Color Pixel(int x, int y) const;
    const std::vector<float>& Data() const { return rgba; }

private:
    // Coverage of the path, 0..1 per pixel, over rows [rowMin, rowMax).
    void Cover(const Path& path, std::vector<float>& mask, int& rowMin, int& rowMax) const;
    void Compose(const std::vector<float>& mask, int rowMin, int rowMax, const Paint& paint);

    int width, height;
    std::vector<float> rgba;
    mutable std::vector<float> maskA, maskB;
};

// One level of a texture: straight (not premultiplied) RGBA bytes, rows top down.
struct IconLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
// The canvas and its halvings down to 1 x 1 (the sides must be powers of two). Transparent
// pixels take the colour of the picture near them, so filtering never darkens an edge.
std::vector<IconLevel> MipChain(const IconCanvas& canvas);

using Painter = void (*)(IconCanvas&);

// Colour helpers of the house style.
Color Shade(Color c, float k);    // darker: towards black by 1 - k
Color Lighten(Color c, float k);  // lighter: towards white by k
Color WithAlpha(Color c, float a);

// The painters, one per look (LookTable names which sprite uses which).
void PaintCoin(IconCanvas& c);
void PaintHelix(IconCanvas& c);
void PaintXp(IconCanvas& c);
void PaintLevelUp(IconCanvas& c);
void PaintHeart(IconCanvas& c);
void PaintHealth(IconCanvas& c);
void PaintForce(IconCanvas& c);
void PaintSpeed(IconCanvas& c);
void PaintWorldGreen(IconCanvas& c);
void PaintWorldDesert(IconCanvas& c);
void PaintAngel(IconCanvas& c);
void PaintStorm(IconCanvas& c);
void PaintWolverine(IconCanvas& c);
void PaintMutants(IconCanvas& c);
void PaintStar(IconCanvas& c);
void PaintHand(IconCanvas& c);
void PaintJoystickBack(IconCanvas& c);
void PaintJoystickHandle(IconCanvas& c);
void PaintRingBack(IconCanvas& c);
void PaintRingFill(IconCanvas& c);
void PaintBarBack(IconCanvas& c);
void PaintBarFill(IconCanvas& c);
void PaintLock(IconCanvas& c);
void PaintGear(IconCanvas& c);
void PaintPromoEmblem(IconCanvas& c);
void PaintSplashHelix(IconCanvas& c);
// What an unknown name shows: a neutral grey tile with a question mark.
void PaintPlaceholder(IconCanvas& c);

// The inner edge of the ring sprites' band, as a share of the rectangle's half side: the fill
// covers the back's band between its white lines.
constexpr float kRingInner = 0.64f;

}  // namespace icons
