/*
 * Turns an image's rectangle into convex polygons with picture coordinates, ready to be drawn as
 * triangle fans. Build first picks the rectangle the picture covers, splits it into cells, turns
 * the fill into sets of half-planes, and then clips each cell against each set. Whatever survives
 * goes into `vertices`, with `polygons` holding index ranges into it. Build replaces the previous
 * result, and its work buffers are kept per thread so that repeated calls reuse their storage.
 */
#include "app/desktop/SpriteMesh.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Vec2;

constexpr float kPi = 3.14159265f;

// A part of the rectangle and the part of the picture on it; uvMin is its top left corner.
struct Cell {
    Vec2 min, max, uvMin, uvMax;
};

// The half-plane n.p + d >= 0.
struct Plane {
    Vec2 n;
    float d;
    float At(Vec2 p) const { return n.x * p.x + n.y * p.y + d; }
};

// Walks the edges and keeps the corners on the plane's positive side, adding a point wherever an
// edge crosses it. A crossing needs one end at or above zero and the other below, so `fa - fb` is
// not zero. A convex polygon stays convex and gains at most one corner.
void Clip(std::vector<Vec2>& polygon, const Plane& plane, std::vector<Vec2>& scratch) {
    scratch.clear();
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        const float fa = plane.At(a), fb = plane.At(b);
        if (fa >= 0.f)
            scratch.push_back(a);
        if ((fa >= 0.f) != (fb >= 0.f))
            scratch.push_back(a + (b - a) * (fa / (fa - fb)));
    }
    polygon.swap(scratch);
}

// Shoelace sum: positive for counter-clockwise corners, negative for clockwise ones, so callers
// take the absolute value.
float PolygonArea(const std::vector<Vec2>& p) {
    float area = 0.f;
    for (size_t i = 0, n = p.size(); i < n; ++i)
        area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return area * 0.5f;
}

// Points whose angle about the ellipse in the rectangle (0 right, counter-clockwise, y up) lies
// on the left of the direction at angle `a`: cross(u(a), (p - c) / r) >= 0.
Plane LeftOf(float a, Vec2 centre, Vec2 radius, float sign) {
    // Dividing by the radii measures the angle on a unit circle, so 45 degrees points at the
    // rectangle's corner whatever its proportions. A `sign` of -1 turns the half-plane round to
    // keep the right-hand side.
    const Vec2 u(std::cos(a), std::sin(a));
    Plane plane{Vec2(-u.y / radius.x, u.x / radius.y) * sign, 0.f};
    plane.d = -(plane.n.x * centre.x + plane.n.y * centre.y);
    return plane;
}

}  // namespace

SpriteMesh::Fill SpriteMesh::Fill::Of(const engine::Image& image) {
    Fill fill;
    fill.on = image.type == engine::Image::Type::Filled;
    fill.method = image.fillMethod;
    fill.amount = fill.on ? image.ClampedFill() : 1.f;
    fill.clockwise = image.fillClockwise;
    return fill;
}

// The corners come in by value, so Build can pass the same variables as input and output. A 200 x
// 100 rectangle from the origin gives a 50 unit square centred at (100, 60).
void SpriteMesh::EmblemRect(Vec2 min, Vec2 max, Vec2& outMin, Vec2& outMax) {
    const Vec2 size = max - min;
    const float side = std::min(size.x, size.y) * 0.5f;
    const Vec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f + size.y * 0.1f);
    outMin = centre - Vec2(side * 0.5f);
    outMax = centre + Vec2(side * 0.5f);
}

void SpriteMesh::Build(Vec2 min, Vec2 max, LookTable::Layout layout, float aspect,
                       bool preserveAspect, const Fill& fill, int grid) {
    vertices.clear();
    polygons.clear();
    // Written as negated comparisons so that a NaN corner is refused as well as an empty
    // rectangle.
    if (!(max.x > min.x) || !(max.y > min.y) || (fill.on && fill.amount <= 0.f))
        return;
    aspect = aspect > 0.f ? aspect : 1.f;
    grid = std::clamp(grid, 1, 16);

    // The picture's rectangle.
    if (layout == LookTable::Layout::Backdrop) {
        EmblemRect(min, max, min, max);
    } else if (preserveAspect && layout != LookTable::Layout::Sliced) {
        const Vec2 size = max - min, centre = (min + max) * 0.5f;
        Vec2 half = size * 0.5f;
        // The side that is too long for the aspect is cut: 200 x 100 with an aspect of 1 becomes
        // 100 x 100 about the same centre.
        if (size.x > size.y * aspect)
            half.x = size.y * aspect * 0.5f;
        else
            half.y = size.x / aspect * 0.5f;
        min = centre - half;
        max = centre + half;
    }

    static thread_local std::vector<Cell> cells;
    cells.clear();
    if (layout == LookTable::Layout::Sliced) {
        // The ends are squares of the bar's height (half of one each side), squeezed when the
        // bar is narrower than high; the middle stretches.
        const float h = max.y - min.y, w = max.x - min.x;
        const float cap = std::min(h * 0.5f, w * 0.5f);
        // Half the picture's height as a share of its width: with an aspect of 4 the ends take
        // 0.125 of u each.
        const float u = 0.5f / aspect;
        cells.push_back({min, {min.x + cap, max.y}, {0.f, 0.f}, {u, 1.f}});
        if (w > 2.f * cap)
            cells.push_back({{min.x + cap, min.y}, {max.x - cap, max.y}, {u, 0.f}, {1.f - u, 1.f}});
        cells.push_back({{max.x - cap, min.y}, max, {1.f - u, 0.f}, {1.f, 1.f}});
    } else {
        const Vec2 step = (max - min) / static_cast<float>(grid);
        const float k = 1.f / static_cast<float>(grid);
        for (int j = 0; j < grid; ++j) {
            for (int i = 0; i < grid; ++i) {
                const Vec2 lo = min + step * Vec2(static_cast<float>(i), static_cast<float>(j));
                // Row j counts up from the bottom; v counts down from the top.
                cells.push_back({lo,
                                 lo + step,
                                 {k * static_cast<float>(i), 1.f - k * static_cast<float>(j + 1)},
                                 {k * static_cast<float>(i + 1), 1.f - k * static_cast<float>(j)}});
            }
        }
    }

    // The fill: one half-plane for a bar, wedges of at most a quarter turn for a radial sweep
    // from the top.
    static thread_local std::vector<std::vector<Plane>> cuts;
    cuts.clear();
    const bool partial = fill.on && fill.amount < 1.f;
    if (!partial) {
        cuts.push_back({});
    } else if (fill.method == engine::Image::FillMethod::Horizontal) {
        // Keeps x up to the cut: from 0 to 200 with a fill of 0.25 the plane is 50 - x >= 0. `min`
        // and `max` are the fitted picture here, not the whole rectangle passed in.
        cuts.push_back({Plane{Vec2(-1.f, 0.f), min.x + (max.x - min.x) * fill.amount}});
    } else if (fill.method == engine::Image::FillMethod::Vertical) {
        cuts.push_back({Plane{Vec2(0.f, -1.f), min.y + (max.y - min.y) * fill.amount}});
    } else {
        const Vec2 centre = (min + max) * 0.5f, radius = (max - min) * 0.5f;
        const float sweep = fill.amount * 2.f * kPi;
        const float direction = fill.clockwise ? -1.f : 1.f;
        // Two half-planes can only bound a wedge under half a turn, hence the pieces: a fill of
        // 0.6 is 216 degrees, cut into three wedges of 72. The small subtraction keeps rounding
        // from adding an extra piece at exact quarters.
        const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (kPi * 0.5f) - 1e-4f)));
        for (int i = 0; i < pieces; ++i) {
            const float a =
                kPi * 0.5f + direction * sweep * static_cast<float>(i) / static_cast<float>(pieces);
            const float b = kPi * 0.5f + direction * sweep * static_cast<float>(i + 1) /
                                             static_cast<float>(pieces);
            const float lo = std::min(a, b), hi = std::max(a, b);
            cuts.push_back({LeftOf(lo, centre, radius, 1.f), LeftOf(hi, centre, radius, -1.f)});
        }
    }

    static thread_local std::vector<Vec2> polygon, scratch;
    for (const Cell& cell : cells) {
        // The texture coordinates below divide by the cell's size.
        if (!(cell.max.x > cell.min.x) || !(cell.max.y > cell.min.y))
            continue;
        for (const auto& planes : cuts) {
            polygon = {cell.min, {cell.max.x, cell.min.y}, cell.max, {cell.min.x, cell.max.y}};
            for (const Plane& plane : planes) {
                Clip(polygon, plane, scratch);
                if (polygon.size() < 3)
                    break;
            }
            if (polygon.size() < 3 || std::abs(PolygonArea(polygon)) <= 1e-9f)
                continue;
            const Vec2 size = cell.max - cell.min, uvSize = cell.uvMax - cell.uvMin;
            Polygon out{static_cast<int>(vertices.size()), static_cast<int>(polygon.size())};
            for (const Vec2& p : polygon) {
                const Vec2 uv(cell.uvMin.x + (p.x - cell.min.x) / size.x * uvSize.x,
                              cell.uvMin.y + (cell.max.y - p.y) / size.y * uvSize.y);
                vertices.push_back({p, uv});
            }
            polygons.push_back(out);
        }
    }
}

float SpriteMesh::Area() const {
    float area = 0.f;
    std::vector<Vec2> p;
    for (const Polygon& poly : polygons) {
        p.clear();
        for (int i = 0; i < poly.count; ++i)
            p.push_back(vertices[static_cast<size_t>(poly.first + i)].position);
        area += std::abs(PolygonArea(p));
    }
    return area;
}
