/*
 * Paints icons as stacks of anti-aliased shapes on a float canvas and turns a finished canvas into
 * 8-bit mip levels. A Path collects closed contours, the canvas rasterises them into a coverage
 * mask, and a Paint is blended through that mask onto premultiplied pixels. Later fills cover
 * earlier ones, so the order of calls in a painter is its stacking order. Coordinates are in
 * canvas heights with y down, which puts the middle of a square icon at (0.5, 0.5). The masks and
 * the rasteriser's work lists are reused from one fill to the next.
 */
#include "app/desktop/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace icons {

namespace {

constexpr float kPi = 3.14159265f;
// Sub-scanlines per pixel row: the vertical steps of an edge's anti-aliasing (the horizontal
// coverage is exact).
constexpr int kSubRows = 16;

// Shoelace formula; the sign tells the direction of travel. The square (0,0), (1,0), (1,1), (0,1)
// gives +1, which is clockwise on screen because y points down; the reverse order gives -1.
float SignedArea(const std::vector<Vec2>& c) {
    float area = 0.f;
    for (size_t i = 0, n = c.size(); i < n; ++i) {
        const Vec2& a = c[i];
        const Vec2& b = c[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Segments of a circle of that radius (units: 1 is the canvas's height): fine enough for 512
// pixels.
int Segments(float radius, float sweep = 2.f * kPi) {
    // A radius of 0.25 gives 50 segments for the full circle. Tiny circles keep 12, and from
    // radius 0.6 on the count stays at 120.
    const int full = std::clamp(static_cast<int>(std::ceil(radius * 200.f)), 12, 120);
    // An arc gets its share of the full count, rounded up: a quarter of 50 is 12.5, so 13.
    return std::max(3, static_cast<int>(std::ceil(static_cast<float>(full) * sweep / (2.f * kPi))));
}

// With y down, a positive angle turns clockwise on screen: (1, 0) turned by 90 degrees becomes (0,
// 1), which points down.
Vec2 Turn(Vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// Blends straight colours and alpha alike and does not clamp t, so callers keep it within 0..1.
Color Mix(Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
}

}  // namespace

Color Shade(Color c, float k) {
    return Color{c.r * k, c.g * k, c.b * k, c.a};
}

// Moves each channel the fraction k of its way to 1: 0.5 with k = 0.22 becomes 0.61. White stays
// white, and k = 1 gives white whatever the colour.
Color Lighten(Color c, float k) {
    return Color{c.r + (1.f - c.r) * k, c.g + (1.f - c.g) * k, c.b + (1.f - c.b) * k, c.a};
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Paths

Path& Path::Polygon(std::span<const Vec2> points, bool hole) {
    // Fewer than three points, or points that enclose no net area, leave the path as it was; the
    // latter have no direction to normalise below.
    if (points.size() < 3)
        return *this;
    std::vector<Vec2> contour(points.begin(), points.end());
    const float area = SignedArea(contour);
    if (area == 0.f)
        return *this;
    // Solids are stored with positive area and holes with negative, whatever order the caller
    // used. Overlapping solids then add up instead of cancelling, while a hole takes one off the
    // winding number. Where two solids overlap, one hole leaves 2 - 1 = 1, which still counts as
    // filled.
    if ((area < 0.f) != hole)
        std::reverse(contour.begin(), contour.end());
    contours.push_back(std::move(contour));
    return *this;
}

Path& Path::Polygon(std::initializer_list<Vec2> points, bool hole) {
    return Polygon(std::span<const Vec2>(points.begin(), points.size()), hole);
}

Path& Path::Circle(Vec2 centre, float radius, bool hole) {
    return Ellipse(centre, Vec2(radius), 0.f, hole);
}

Path& Path::Ellipse(Vec2 centre, Vec2 radii, float turn, bool hole) {
    // The larger radius sets the number of segments, so a long flat ellipse stays smooth along its
    // length.
    const int n = Segments(std::max(radii.x, radii.y));
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(n);
        points.push_back(centre + Turn(Vec2(std::cos(a) * radii.x, std::sin(a) * radii.y), turn));
    }
    return Polygon(points, hole);
}

Path& Path::RoundRect(Vec2 min, Vec2 max, float radius, bool hole) {
    // Limits the radius to half the shorter side, at which the ends become semicircles. std::clamp
    // needs ordered bounds, so max must not lie left of or above min.
    radius = std::clamp(radius, 0.f, std::min(max.x - min.x, max.y - min.y) * 0.5f);
    std::vector<Vec2> points;
    // Centres of the corner arcs: top right, bottom right, bottom left, top left. Arc k starts at
    // -90 + 90k degrees, so the first runs from straight up to the right and the next one
    // continues from there. The straight sides appear by joining the end of one arc to the start
    // of the next, which works only while this order matches the angles.
    const Vec2 corners[4] = {{max.x - radius, min.y + radius},
                             {max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius},
                             {min.x + radius, min.y + radius}};
    const int n = std::max(2, Segments(radius, kPi * 0.5f));
    for (int k = 0; k < 4; ++k) {
        const float start = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(k);
        for (int i = 0; i <= n; ++i) {
            const float a = start + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(n);
            points.push_back(corners[k] + Vec2(std::cos(a), std::sin(a)) * radius);
        }
    }
    return Polygon(points, hole);
}

// Alternates outer and inner vertices, two per point. With turn 0 the first vertex points straight
// up, since -90 degrees is up when y grows downwards.
Path& Path::Star(Vec2 centre, float outer, float inner, int points, float turn) {
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        const float a =
            -kPi * 0.5f + turn + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        p.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(p);
}

// Walks the outer arc from `from` to `to` and the inner arc back again, so that both form one
// closed band. Walking both in the same direction would make the contour cross itself.
Path& Path::Arc(Vec2 centre, float outer, float inner, float from, float to) {
    const int n = Segments(outer, std::abs(to - from));
    std::vector<Vec2> p;
    for (int i = 0; i <= n; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
        p.push_back(centre + Vec2(std::cos(a), std::sin(a)) * outer);
    }
    for (int i = n; i >= 0; --i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
        p.push_back(centre + Vec2(std::cos(a), std::sin(a)) * inner);
    }
    return Polygon(p);
}

// Builds the line from one rectangle per segment and a disc at each point. Polygon gives them all
// the same direction, so their overlaps merge into one shape under the non-zero winding rule. A
// single point of an open line yields just its disc.
Path& Path::Stroke(std::span<const Vec2> points, float width, bool closed) {
    const float h = width * 0.5f;
    const size_t n = points.size();
    // The test for no points must come before the subtraction below: n - 1 on an unsigned zero
    // would wrap to a huge count.
    if (n == 0 || h <= 0.f)
        return *this;
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const Vec2 d = b - a;
        const float length = std::hypot(d.x, d.y);
        // Repeated points have no direction and would divide by zero; the discs below still cover
        // the spot.
        if (length <= 1e-6f)
            continue;
        const Vec2 normal = Vec2(-d.y, d.x) / length * h;
        Polygon({a + normal, b + normal, b - normal, a - normal});
    }
    // Round joins and ends: a disc at every point.
    const int discSegments = std::clamp(Segments(h), 8, 24);
    for (size_t i = 0; i < n; ++i) {
        std::vector<Vec2> disc;
        for (int k = 0; k < discSegments; ++k) {
            const float a = 2.f * kPi * static_cast<float>(k) / static_cast<float>(discSegments);
            disc.push_back(points[i] + Vec2(std::cos(a), std::sin(a)) * h);
        }
        Polygon(disc);
    }
    return *this;
}

Path& Path::Stroke(std::initializer_list<Vec2> points, float width, bool closed) {
    return Stroke(std::span<const Vec2>(points.begin(), points.size()), width, closed);
}

// Centres the stroke on the contours, so half of the width lies outside them: 0.06 widens a shape
// by 0.03 all round and rounds its corners. A hole's edge is stroked as a solid too. Pass a path
// other than this one, as Stroke appends to contours while the loop walks those of `of`.
Path& Path::Outline(const Path& of, float width) {
    for (const auto& contour : of.contours)
        Stroke(contour, width, true);
    return *this;
}

// The contours keep their direction, so holes of the other path remain holes here and also cut
// into solids already collected.
Path& Path::Add(const Path& other) {
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
    return *this;
}

// For an empty path min stays at 1e9 and max at -1e9, an inverted box, so a caller that needs a
// real extent must have contours first.
void Path::Bounds(Vec2& min, Vec2& max) const {
    min = Vec2(1e9f);
    max = Vec2(-1e9f);
    for (const auto& contour : contours) {
        for (const Vec2& p : contour) {
            min = glm::min(min, p);
            max = glm::max(max, p);
        }
    }
}

// Appends the points for t = 1/steps up to 1 and leaves out p0, which the caller already has in
// the list. Curves can thus be chained by passing out.back() as p0 without doubling the joint. The
// points are taken by value, so that argument survives a reallocation of the vector.
void Cubic(std::vector<Vec2>& out, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int steps) {
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float u = 1.f - t;
        out.push_back(p0 * (u * u * u) + p1 * (3.f * u * u * t) + p2 * (3.f * u * t * t) +
                      p3 * (t * t * t));
    }
}

Color Paint::At(Vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return a;
        case Kind::Linear: {
            const Vec2 d = p1 - p0;
            const float length2 = glm::dot(d, d);
            // Projects p onto the line from p0 to p1 and clamps, so the end colours continue
            // beyond both ends. For a vertical gradient from y 0.18 to 0.82, y 0.5 gives 0.32 *
            // 0.64 / 0.64² = 0.5, whatever x is. If both ends coincide the first colour is used
            // throughout.
            const float t =
                length2 > 0.f ? std::clamp(glm::dot(p - p0, d) / length2, 0.f, 1.f) : 0.f;
            return Mix(a, b, t);
        }
        case Kind::Radial: {
            // For a radial paint p1.x holds the radius and p0 the centre; p1.y is not read.
            const float r = p1.x;
            const float t = r > 0.f ? std::clamp(glm::length(p - p0) / r, 0.f, 1.f) : 0.f;
            return Mix(a, b, t);
        }
    }
    return a;
}

// ---------------------------------------------------------------------------------------------
// The canvas: a scanline rasteriser with exact horizontal coverage

IconCanvas::IconCanvas(int w, int h)
    : width(std::max(1, w)),
      height(std::max(1, h)),
      rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0.f) {}

// Writes the share of each pixel that the path covers, 0..1, into mask and reports the touched
// rows as [rowMin, rowMax). Contours become edges sorted by their upper end; each pixel row is
// sampled by 16 sub-scanlines, and the stretches with a non-zero winding number are summed into a
// row buffer. Parts outside the canvas are clipped.
void IconCanvas::Cover(const Path& path, std::vector<float>& mask, int& rowMin, int& rowMax) const {
    struct Edge {
        float x0, y0, y1, dxdy;
        int dir;
    };
    const float scale = static_cast<float>(height);  // pixels per unit, both ways
    // The work lists keep their memory between calls, and each thread has its own set. They must
    // be cleared on entry, as they still hold the previous path.
    static thread_local std::vector<Edge> edges;
    edges.clear();
    float top = 1e9f, bottom = -1e9f;
    for (const auto& contour : path.contours) {
        for (size_t i = 0, n = contour.size(); i < n; ++i) {
            Vec2 a = contour[i] * scale, b = contour[(i + 1) % n] * scale;
            // A horizontal edge crosses no sub-scanline, and its slope would divide by zero.
            if (a.y == b.y)
                continue;
            // Edges are stored top to bottom for the scan; dir remembers which way the contour
            // really ran, which the winding count needs.
            int dir = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                dir = -1;
            }
            edges.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
            top = std::min(top, a.y);
            bottom = std::max(bottom, b.y);
        }
    }
    // The whole mask is cleared, also for a path that covers nothing: FillClipped multiplies two
    // masks over their full size and must not meet old values.
    mask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0.f);
    // Without edges, top is still 1e9 and bottom -1e9; these clamp to rowMin = height and rowMax =
    // 0, an empty range for the callers' loops.
    rowMin = std::clamp(static_cast<int>(std::floor(top)), 0, height);
    rowMax = std::clamp(static_cast<int>(std::ceil(bottom)), 0, height);
    if (edges.empty() || rowMin >= rowMax)
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

    static thread_local std::vector<size_t> active;
    static thread_local std::vector<std::pair<float, int>> crossings;
    static thread_local std::vector<float> row;
    active.clear();
    row.assign(static_cast<size_t>(width) + 1, 0.f);
    size_t next = 0;
    const float weight = 1.f / static_cast<float>(kSubRows);
    const float right = static_cast<float>(width);
    // Adds one sub-scanline's covered stretch, in pixels, to the row. The stretch 2.25 to 4.5 adds
    // 0.75/16 to pixel 2, 1/16 to pixel 3 and 0.5/16 to pixel 4; this exact share is what smooths
    // steep edges.
    auto span = [&](float x0, float x1) {
        x0 = std::clamp(x0, 0.f, right);
        x1 = std::clamp(x1, 0.f, right);
        if (x1 <= x0)
            return;
        const int i0 = static_cast<int>(x0), i1 = static_cast<int>(x1);
        if (i0 == i1) {
            row[static_cast<size_t>(i0)] += (x1 - x0) * weight;
            return;
        }
        row[static_cast<size_t>(i0)] += (static_cast<float>(i0 + 1) - x0) * weight;
        for (int i = i0 + 1; i < i1; ++i)
            row[static_cast<size_t>(i)] += weight;
        // A stretch that ends at the right border has i1 equal to width, where there is no pixel
        // left to fill.
        if (i1 < width)
            row[static_cast<size_t>(i1)] += (x1 - static_cast<float>(i1)) * weight;
    };
    for (int y = rowMin; y < rowMax; ++y) {
        std::fill(row.begin(), row.end(), 0.f);
        for (int s = 0; s < kSubRows; ++s) {
            // Samples the middle of each sub-row: row 5 is sampled at 5.03125 first and at 5.96875
            // last.
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * weight;
            // The edges are sorted by upper end and sy only grows, so each edge enters the active
            // list once and next never moves back.
            while (next < edges.size() && edges[next].y0 <= sy)
                active.push_back(next++);
            crossings.clear();
            for (size_t k = 0; k < active.size();) {
                const Edge& e = edges[active[k]];
                // An edge counts from y0 up to but not including y1, so a vertex shared by an
                // upper and a lower edge is crossed once, not twice. A finished edge is replaced
                // by the last one, and k stays put so that the moved edge is examined too. The
                // order in the list does not matter because crossings are sorted below.
                if (e.y1 <= sy) {
                    active[k] = active.back();
                    active.pop_back();
                    continue;
                }
                if (e.y0 <= sy)
                    crossings.emplace_back(e.x0 + (sy - e.y0) * e.dxdy, e.dir);
                ++k;
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            float start = 0.f;
            // A stretch opens when the winding number leaves zero and closes when it returns. Two
            // overlapping solids with steps +1, +1, -1, -1 at x 1, 2, 3, 4 give the single stretch
            // 1 to 4; a ring with steps +1, -1, +1, -1 gives 1 to 2 and 3 to 4.
            for (const auto& [x, dir] : crossings) {
                const int before = winding;
                winding += dir;
                if (before == 0 && winding != 0)
                    start = x;
                else if (before != 0 && winding == 0)
                    span(start, x);
            }
        }
        // Stretches of one sub-scanline do not overlap, so the sum reaches 1 at most; the cap
        // takes off rounding.
        float* out = mask.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            out[x] = std::min(1.f, row[static_cast<size_t>(x)]);
    }
}

void IconCanvas::Compose(const std::vector<float>& mask, int rowMin, int rowMax,
                         const Paint& paint) {
    const float scale = static_cast<float>(height);
    for (int y = rowMin; y < rowMax; ++y) {
        const float* m = mask.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        float* px = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x, px += 4) {
            const float cover = m[x];
            if (cover <= 0.f)
                continue;
            // The paint is evaluated at the pixel's centre, converted back to canvas heights, so a
            // gradient looks the same at any resolution.
            const Color c = paint.At(Vec2((static_cast<float>(x) + 0.5f) / scale,
                                          (static_cast<float>(y) + 0.5f) / scale));
            const float a = std::clamp(c.a, 0.f, 1.f) * cover;
            const float keep = 1.f - a;
            px[0] = c.r * a + px[0] * keep;
            px[1] = c.g * a + px[1] * keep;
            px[2] = c.b * a + px[2] * keep;
            px[3] = a + px[3] * keep;
        }
    }
}

void IconCanvas::Fill(const Path& path, const Paint& paint) {
    int r0 = 0, r1 = 0;
    Cover(path, maskA, r0, r1);
    Compose(maskA, r0, r1, paint);
}

// Multiplies the two coverages, so clip edges are as smooth as the shape's own: half of a
// half-covered pixel counts as a quarter. Two masks are needed because Cover overwrites the one it
// is given. Only rows touched by both are composed; when the ranges do not meet, the loop runs
// zero times.
void IconCanvas::FillClipped(const Path& path, const Paint& paint, const Path& clip) {
    int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    Cover(path, maskA, a0, a1);
    Cover(clip, maskB, b0, b1);
    for (size_t i = 0; i < maskA.size(); ++i)
        maskA[i] *= maskB[i];
    Compose(maskA, std::max(a0, b0), std::min(a1, b1), paint);
}

// Fills the body together with a stroke along its contours in the outline colour, then paints the
// body on top. With an opaque paint just the outer half of the stroke remains, 0.025 for w = 0.05,
// and the strokes of contours that overlap inside the shape vanish. A see-through paint lets the
// outline colour show through the whole body.
void IconCanvas::Body(const Path& body, const Paint& paint, Color outline, float w) {
    if (w > 0.f) {
        Path edge;
        edge.Add(body).Outline(body, w);
        Fill(edge, outline);
    }
    Fill(body, paint);
}

// Derives the whole look from one colour: a gradient from lighter at the path's top to darker at
// its bottom, and a dark outline tinted by the colour. The bounds are taken first so that the
// gradient fits the shape wherever it lies.
void IconCanvas::Body(const Path& body, Color base, float outline) {
    Vec2 min, max;
    body.Bounds(min, max);
    const Paint paint =
        Paint::Linear(Vec2(0.f, min.y), Lighten(base, 0.22f), Vec2(0.f, max.y), Shade(base, 0.84f));
    Body(body, paint, Mix(base, Color{0.09f, 0.07f, 0.16f, base.a}, 0.64f), outline);
}

// The colour comes back premultiplied, as stored. Coordinates outside the canvas read the nearest
// border pixel.
Color IconCanvas::Pixel(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const float* p =
        rgba.data() +
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color{p[0], p[1], p[2], p[3]};
}

// Works in three passes: halve the premultiplied image down to 1 by 1, convert each level to
// straight colours, then round to bytes. Averaging is done on premultiplied values so that
// transparent pixels carry no weight in the colour; averaging straight colours would tint the
// edges.
std::vector<IconLevel> MipChain(const IconCanvas& canvas) {
    struct Level {
        int w, h;
        std::vector<float> p;  // premultiplied
    };
    std::vector<Level> levels;
    levels.push_back({canvas.Width(), canvas.Height(), canvas.Data()});
    // Each side halves on its own and stops at 1: a canvas of 48 by 12 is followed by 24 by 6, 12
    // by 3, 6 by 1, 3 by 1 and 1 by 1.
    while (levels.back().w > 1 || levels.back().h > 1) {
        const Level& up = levels.back();
        Level down{std::max(1, up.w / 2), std::max(1, up.h / 2), {}};
        down.p.assign(static_cast<size_t>(down.w) * static_cast<size_t>(down.h) * 4, 0.f);
        // A side that is already 1 contributes one source texel instead of two, which avoids
        // reading past the image; k then averages over 2 texels rather than 4.
        const int sx = up.w > 1 ? 2 : 1, sy = up.h > 1 ? 2 : 1;
        const float k = 1.f / static_cast<float>(sx * sy);
        for (int y = 0; y < down.h; ++y) {
            for (int x = 0; x < down.w; ++x) {
                float* out = &down.p[(static_cast<size_t>(y) * static_cast<size_t>(down.w) +
                                      static_cast<size_t>(x)) *
                                     4];
                for (int dy = 0; dy < sy; ++dy) {
                    for (int dx = 0; dx < sx; ++dx) {
                        const size_t at =
                            (static_cast<size_t>(y * sy + dy) * static_cast<size_t>(up.w) +
                             static_cast<size_t>(x * sx + dx)) *
                            4;
                        for (int c = 0; c < 4; ++c)
                            out[c] += up.p[at + static_cast<size_t>(c)] * k;
                    }
                }
            }
        }
        // This may reallocate levels and leave `up` dangling, so nothing may use that reference
        // from here on.
        levels.push_back(std::move(down));
    }
    // Straight colours, coarsest first: a transparent texel takes its parent's colour.
    std::vector<std::vector<float>> straight(levels.size());
    // Runs from the last level to the first, since a level reads the finished colours of the next
    // coarser one. The test lowers li after comparing, so the unsigned index ends the loop after
    // 0.
    for (size_t li = levels.size(); li-- > 0;) {
        const Level& l = levels[li];
        std::vector<float>& s = straight[li];
        s.assign(l.p.size(), 0.f);
        for (int y = 0; y < l.h; ++y) {
            for (int x = 0; x < l.w; ++x) {
                const size_t at =
                    (static_cast<size_t>(y) * static_cast<size_t>(l.w) + static_cast<size_t>(x)) *
                    4;
                const float a = l.p[at + 3];
                // Dividing by a smaller alpha would mostly enlarge rounding errors. Such an alpha
                // ends as 0 in the bytes anyway: 255 / 1024 + 0.5 is below 1.
                if (a > 1.f / 1024.f) {
                    for (int c = 0; c < 3; ++c)
                        s[at + static_cast<size_t>(c)] = l.p[at + static_cast<size_t>(c)] / a;
                } else if (li + 1 < levels.size()) {
                    // The texel stays transparent but takes on a nearby colour, so that texture
                    // filtering between it and a painted neighbour does not pull in a dark fringe.
                    // The limit matters for odd sizes: column 4 of 5 halves to 2, while the parent
                    // has just columns 0 and 1.
                    const Level& parent = levels[li + 1];
                    const int px = std::min(x / 2, parent.w - 1),
                              py = std::min(y / 2, parent.h - 1);
                    const size_t from = (static_cast<size_t>(py) * static_cast<size_t>(parent.w) +
                                         static_cast<size_t>(px)) *
                                        4;
                    for (int c = 0; c < 3; ++c)
                        s[at + static_cast<size_t>(c)] =
                            straight[li + 1][from + static_cast<size_t>(c)];
                } else {
                    // The coarsest level has no parent to ask, so a canvas with practically
                    // nothing on it falls back to mid grey, which the finer levels then inherit.
                    s[at] = s[at + 1] = s[at + 2] = 0.5f;
                }
                s[at + 3] = a;
            }
        }
    }
    std::vector<IconLevel> out(levels.size());
    for (size_t li = 0; li < levels.size(); ++li) {
        out[li].width = levels[li].w;
        out[li].height = levels[li].h;
        out[li].rgba.resize(straight[li].size());
        for (size_t i = 0; i < straight[li].size(); ++i) {
            out[li].rgba[i] =
                static_cast<uint8_t>(std::clamp(straight[li][i], 0.f, 1.f) * 255.f + 0.5f);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The house style

namespace {

// The outline of an icon 1 unit high: about a pixel and a half at 24 px, 8 px at 160 px.
constexpr float kLine = 0.05f;
const Vec2 kMid(0.5f, 0.5f);
const Color kWhite{1.f, 1.f, 1.f, 1.f};
const Color kInk{0.09f, 0.07f, 0.16f, 1.f};

// The hues shared by icons, counters, tokens and prices.
const Color kGold{0.98f, 0.75f, 0.16f, 1.f};
const Color kPurple{0.66f, 0.32f, 0.95f, 1.f};
const Color kCyan{0.16f, 0.8f, 0.96f, 1.f};
const Color kRed{0.93f, 0.2f, 0.3f, 1.f};

// Uses the same ink and the same 0.64 as the one-colour Body, so outlines passed by hand match
// those derived there. Change both together.
Color OutlineOf(Color base) {
    return Mix(base, Color{kInk.r, kInk.g, kInk.b, base.a}, 0.64f);
}

// A soft white shine across the top of a body, kept inside it.
void Gloss(IconCanvas& c, const Path& body, Vec2 centre, Vec2 radii, float turn = 0.f,
           float strength = 0.55f) {
    Path shine;
    shine.Ellipse(centre, radii, turn);
    // The shine fades downwards from `strength` to nothing. The gradient stays vertical even when
    // the ellipse is turned, and clipping by the body keeps it off the outline.
    c.FillClipped(shine,
                  Paint::Linear(centre - Vec2(0.f, radii.y), WithAlpha(kWhite, strength),
                                centre + Vec2(0.f, radii.y), WithAlpha(kWhite, 0.f)),
                  body);
}

// A line drawn with an outline of its own (letters, signs on a body).
void Line(IconCanvas& c, std::span<const Vec2> points, float width, Color colour, Color outline,
          float outlineWidth) {
    // The wider line underneath shows outlineWidth on either side: a width of 0.085 with an
    // outline of 0.03 is backed by a stroke of 0.145. With an outline width of 0 the outline
    // colour is not used.
    if (outlineWidth > 0.f) {
        Path back;
        back.Stroke(points, width + outlineWidth * 2.f);
        c.Fill(back, outline);
    }
    Path line;
    line.Stroke(points, width);
    c.Fill(line, colour);
}

void Line(IconCanvas& c, std::initializer_list<Vec2> points, float width, Color colour,
          Color outline, float outlineWidth) {
    Line(c, std::span<const Vec2>(points.begin(), points.size()), width, colour, outline,
         outlineWidth);
}

// A band along an ellipse from angle `from` to `to` (the ring of a planet, a halo).
Path EllipseBand(Vec2 centre, Vec2 outer, Vec2 inner, float turn, float from, float to) {
    // Runs along the outer ellipse and back along the inner one as a single contour. From 0 to pi
    // it is the lower half on screen, from pi to 2 pi the upper. A full turn closes through a seam
    // without width, and the returning inner ellipse leaves the middle empty.
    const int n = 64;
    std::vector<Vec2> p;
    for (int i = 0; i <= n; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / n;
        p.push_back(centre + Turn(Vec2(std::cos(a) * outer.x, std::sin(a) * outer.y), turn));
    }
    for (int i = n; i >= 0; --i) {
        const float a = from + (to - from) * static_cast<float>(i) / n;
        p.push_back(centre + Turn(Vec2(std::cos(a) * inner.x, std::sin(a) * inner.y), turn));
    }
    Path path;
    path.Polygon(p);
    return path;
}

// A double helix along the segment from `a` to `b`, `amplitude` to either side, with rungs.
void Helix(IconCanvas& c, Vec2 a, Vec2 b, float amplitude, float turns, float width, Color front,
           Color back, Color rung, float outline) {
    // Draws in three layers: strand pieces behind the axis, then the rungs, then the pieces in
    // front. The sideways offset follows the sine of the phase and the depth its cosine, so the
    // strands cross where one is clearly nearer, and change between front and back where they are
    // farthest apart.
    const Vec2 axis = b - a;
    const float length = glm::length(axis);
    if (length <= 0.f)
        return;
    const Vec2 dir = axis / length, side(-dir.y, dir.x);
    const int steps = 96;
    auto at = [&](float t, float sign) {
        const float phase = t * turns * 2.f * kPi;
        return a + axis * t + side * (std::sin(phase) * amplitude * sign);
    };
    auto depth = [&](float t, float sign) { return std::cos(t * turns * 2.f * kPi) * sign; };
    // Each strand split into runs in front of the axis (depth > 0) and behind it.
    struct Run {
        std::vector<Vec2> points;
        bool front;
    };
    std::vector<Run> runs;
    for (float sign : {1.f, -1.f}) {
        Run run{{}, depth(0.f, sign) > 0.f};
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            const bool front = depth(t, sign) > 0.f;
            if (front != run.front && run.points.size() > 1) {
                // The point where the side changes ends this run and also starts the next, so the
                // two pieces meet without a gap. The continue keeps it from being added twice.
                run.points.push_back(at(t, sign));
                runs.push_back(run);
                run = Run{{at(t, sign)}, front};
                continue;
            }
            run.points.push_back(at(t, sign));
        }
        if (run.points.size() > 1)
            runs.push_back(run);
    }
    auto strand = [&](const Run& r) {
        Line(c, r.points, width, r.front ? front : back, OutlineOf(r.front ? front : back),
             outline * 0.5f);
    };
    // The runs behind come first, so that rungs and front pieces cover them at each crossing.
    for (const Run& r : runs) {
        if (!r.front)
            strand(r);
    }
    // Rungs between the strands, where they are far enough apart to show.
    const int rungs = std::max(3, static_cast<int>(std::round(turns * 6.f)));
    for (int i = 0; i < rungs; ++i) {
        // Centres the rungs in equal parts of the length. One turn has six, the first at t = 1/12,
        // where the sine of 30 degrees gives a spread of 0.5, enough to be drawn.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(rungs);
        const float spread = std::abs(std::sin(t * turns * 2.f * kPi));
        // This also protects the division below: the strands are at least 0.7 of the amplitude
        // apart for a rung that is kept.
        if (spread < 0.35f)
            continue;
        const Vec2 p = at(t, 1.f), q = at(t, -1.f);
        const Vec2 inset = (q - p) * (width * 0.5f / glm::length(q - p));
        Line(c, {p + inset, q - inset}, width * 0.5f, rung, OutlineOf(rung), outline * 0.3f);
    }
    for (const Run& r : runs) {
        if (r.front)
            strand(r);
    }
}

// A hexagon standing on a point, the XP family's badge.
Path Hexagon(Vec2 centre, float radius) {
    std::vector<Vec2> p;
    for (int i = 0; i < 6; ++i) {
        const float a = -kPi * 0.5f + kPi / 3.f * static_cast<float>(i);
        p.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    Path path;
    path.Polygon(p);
    return path;
}

// The badge of the XP family: a cyan hexagon with a lighter face.
void XpBadge(IconCanvas& c) {
    // Round the corners: the badge is its outline's inner half plus the hexagon.
    Path rounded;
    // The stroke pushes the corners out from 0.43 to about 0.46 and rounds them. Half of Body's
    // 0.05 outline then reaches 0.485, still inside the canvas edge at 0.5.
    rounded.Add(Hexagon(kMid, 0.43f)).Outline(Hexagon(kMid, 0.43f), 0.06f);
    c.Body(rounded, kCyan, kLine);
    Path face = Hexagon(kMid, 0.33f);
    c.Fill(face, Paint::Linear(Vec2(0.f, 0.2f), Shade(kCyan, 0.78f), Vec2(0.f, 0.8f),
                               Lighten(kCyan, 0.15f)));
    Gloss(c, rounded, Vec2(0.5f, 0.26f), Vec2(0.34f, 0.16f));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The painters

void PaintCoin(IconCanvas& c) {
    Path coin;
    coin.Circle(kMid, 0.44f);
    c.Body(coin, kGold, kLine);
    // The raised rim round a sunken face, lit from below.
    Path rim;
    // The inner circle is a hole of the same radius as the face painted next, so the rim is a ring
    // that the face fits into.
    rim.Circle(kMid, 0.345f).Circle(kMid, 0.32f, true);
    c.Fill(rim, Shade(kGold, 0.72f));
    Path face;
    face.Circle(kMid, 0.32f);
    c.Fill(face, Paint::Linear(Vec2(0.f, 0.18f), Shade(kGold, 0.86f), Vec2(0.f, 0.82f),
                               Lighten(kGold, 0.3f)));
    // The dollar sign, embossed.
    std::vector<Vec2> s{{0.61f, 0.375f}};
    // Three curves continue one another from top to bottom, each starting at the last point of the
    // one before, so the letter is a single line with no breaks.
    Cubic(s, s.back(), {0.585f, 0.31f}, {0.42f, 0.3f}, {0.405f, 0.415f});
    Cubic(s, s.back(), {0.395f, 0.49f}, {0.605f, 0.495f}, {0.6f, 0.585f});
    Cubic(s, s.back(), {0.595f, 0.7f}, {0.415f, 0.705f}, {0.385f, 0.625f});
    const Color sign = Shade(kGold, 0.62f);
    const Color light = Lighten(kGold, 0.6f);
    std::vector<Vec2> shifted;
    // A light copy, moved slightly right and down, goes under the dark sign. What sticks out looks
    // like a lit lower edge; the order of the four lines below matters, because a light line drawn
    // last would cut the dark one.
    for (const Vec2& p : s)
        shifted.push_back(p + Vec2(0.012f, 0.014f));
    Line(c, shifted, 0.075f, light, light, 0.f);
    Line(c, {{0.512f, 0.264f}, {0.512f, 0.754f}}, 0.05f, light, light, 0.f);
    Line(c, s, 0.075f, sign, sign, 0.f);
    Line(c, {{0.5f, 0.25f}, {0.5f, 0.74f}}, 0.05f, sign, sign, 0.f);
    Gloss(c, coin, Vec2(0.36f, 0.25f), Vec2(0.22f, 0.1f), -0.55f, 0.6f);
}

void PaintHelix(IconCanvas& c) {
    // One turn and a bit, thick strands: it still reads as a helix at 24 px.
    const Vec2 a = kMid + Turn(Vec2(0.f, -0.39f), 0.5f), b = kMid + Turn(Vec2(0.f, 0.39f), 0.5f);
    // The half turn argument leans the axis to the right at the top: (0, -0.39) turned by 0.5 rad
    // becomes about (0.187, -0.342), so the strands run from near (0.69, 0.16) to (0.31, 0.84).
    Helix(c, a, b, 0.19f, 1.f, 0.105f, Lighten(kPurple, 0.1f), Shade(kPurple, 0.66f),
          Color{0.92f, 0.82f, 1.f, 1.f}, kLine);
}

void PaintXp(IconCanvas& c) {
    XpBadge(c);
    const Color ink = OutlineOf(kCyan);
    const float w = 0.085f, o = 0.03f;
    Line(c, {{0.25f, 0.37f}, {0.45f, 0.63f}}, w, kWhite, ink, o);
    Line(c, {{0.45f, 0.37f}, {0.25f, 0.63f}}, w, kWhite, ink, o);
    // The P is one line, up the stem, round the bowl and back to the stem at y 0.515, so the
    // outline surrounds the whole letter instead of crossing it at a joint.
    std::vector<Vec2> p{{0.555f, 0.63f}, {0.555f, 0.37f}, {0.64f, 0.37f}};
    Cubic(p, p.back(), {0.735f, 0.37f}, {0.735f, 0.515f}, {0.64f, 0.515f}, 12);
    p.push_back({0.555f, 0.515f});
    Line(c, p, w, kWhite, ink, o);
    // The cross was drawn before the P: its second stroke's outline must not cut the first.
    Line(c, {{0.25f, 0.37f}, {0.45f, 0.63f}}, w, kWhite, kWhite, 0.f);
}

void PaintLevelUp(IconCanvas& c) {
    XpBadge(c);
    Path arrow;
    arrow.Polygon({{0.5f, 0.22f},
                   {0.73f, 0.47f},
                   {0.595f, 0.47f},
                   {0.595f, 0.75f},
                   {0.405f, 0.75f},
                   {0.405f, 0.47f},
                   {0.27f, 0.47f}});
    // The paint is given explicitly because a white base would otherwise get a grey outline; this
    // one is the dark cyan of the badge.
    c.Body(arrow,
           Paint::Linear(Vec2(0.f, 0.22f), kWhite, Vec2(0.f, 0.75f), Color{0.85f, 0.96f, 1.f, 1.f}),
           OutlineOf(kCyan), 0.06f);
}

namespace {

Path HeartPath(Vec2 centre, float size) {
    std::vector<Vec2> p{{0.5f, 0.87f}};
    Cubic(p, p.back(), {0.66f, 0.74f}, {0.92f, 0.6f}, {0.92f, 0.39f});
    Cubic(p, p.back(), {0.92f, 0.2f}, {0.66f, 0.1f}, {0.5f, 0.28f});
    Cubic(p, p.back(), {0.34f, 0.1f}, {0.08f, 0.2f}, {0.08f, 0.39f});
    Cubic(p, p.back(), {0.08f, 0.6f}, {0.34f, 0.74f}, {0.5f, 0.87f});
    // The last curve ends at the starting tip. Polygon closes the contour itself, so the duplicate
    // point is dropped.
    p.pop_back();
    // The outline is designed around the middle of a unit square, so it is scaled about kMid
    // before being moved to its centre.
    for (Vec2& q : p)
        q = centre + (q - kMid) * size;
    Path heart;
    heart.Polygon(p);
    return heart;
}

}  // namespace

void PaintHeart(IconCanvas& c) {
    Path heart = HeartPath(kMid + Vec2(0.f, 0.01f), 1.f);
    c.Body(heart, kRed, kLine);
    Gloss(c, heart, Vec2(0.29f, 0.3f), Vec2(0.12f, 0.07f), -0.7f, 0.7f);
}

void PaintHealth(IconCanvas& c) {
    PaintHeart(c);
    Path plus;
    // The two bars overlap in the middle and merge into one plus; the outline strokes that cross
    // there are covered by the white fill.
    plus.RoundRect({0.445f, 0.36f}, {0.555f, 0.68f}, 0.03f)
        .RoundRect({0.34f, 0.465f}, {0.66f, 0.575f}, 0.03f);
    c.Body(plus, Paint::Solid(kWhite), OutlineOf(kRed), 0.04f);
}

void PaintForce(IconCanvas& c) {
    const Color glove{0.97f, 0.45f, 0.14f, 1.f};
    Path fist;
    fist.Ellipse({0.5f, 0.37f}, {0.31f, 0.27f}).RoundRect({0.2f, 0.36f}, {0.8f, 0.72f}, 0.16f);
    c.Body(fist, glove, kLine);
    // The knuckles' crease and the thumb folded over the front.
    std::vector<Vec2> crease{{0.3f, 0.44f}};
    Cubic(crease, crease.back(), {0.4f, 0.5f}, {0.55f, 0.5f}, {0.62f, 0.44f}, 10);
    Line(c, crease, 0.03f, Shade(glove, 0.7f), glove, 0.f);
    Path thumb;
    thumb.Ellipse({0.6f, 0.58f}, {0.2f, 0.085f}, -0.25f);
    // Painted after the crease and with its own thinner outline, so the thumb reads as lying in
    // front of the fist.
    c.Body(thumb, glove, kLine * 0.7f);
    Gloss(c, fist, Vec2(0.4f, 0.2f), Vec2(0.2f, 0.09f), -0.25f);
    // The cuff with its laces.
    Path cuff;
    // Starts at y 0.7, just above the fist's lower edge at 0.72, and so hides that edge and its
    // outline.
    cuff.RoundRect({0.25f, 0.7f}, {0.75f, 0.91f}, 0.05f);
    c.Body(cuff, Color{0.95f, 0.95f, 0.97f, 1.f}, kLine);
    const Color lace = Shade(glove, 0.85f);
    Line(c, {{0.42f, 0.76f}, {0.58f, 0.85f}}, 0.03f, lace, lace, 0.f);
    Line(c, {{0.58f, 0.76f}, {0.42f, 0.85f}}, 0.03f, lace, lace, 0.f);
}

void PaintSpeed(IconCanvas& c) {
    const Color shoe{0.2f, 0.8f, 0.45f, 1.f};
    // Speed lines behind the heel.
    const Color streak = Lighten(shoe, 0.25f);
    Line(c, {{0.07f, 0.4f}, {0.23f, 0.4f}}, 0.055f, streak, OutlineOf(shoe), 0.025f);
    Line(c, {{0.04f, 0.53f}, {0.22f, 0.53f}}, 0.055f, streak, OutlineOf(shoe), 0.025f);
    Line(c, {{0.09f, 0.66f}, {0.23f, 0.66f}}, 0.055f, streak, OutlineOf(shoe), 0.025f);
    // The upper: heel collar, tongue, toe.
    std::vector<Vec2> upper{{0.3f, 0.28f}, {0.47f, 0.3f}};
    Cubic(upper, upper.back(), {0.5f, 0.4f}, {0.6f, 0.46f}, {0.74f, 0.5f}, 10);
    Cubic(upper, upper.back(), {0.86f, 0.53f}, {0.95f, 0.6f}, {0.94f, 0.72f}, 10);
    upper.push_back({0.29f, 0.72f});
    Path body;
    body.Polygon(upper);
    Path rounded;
    // The thin stroke softens the hard corners of the polygon, such as the heel, before the
    // outline is added round the result.
    rounded.Add(body).Outline(body, 0.04f);
    c.Body(rounded, shoe, kLine);
    // The stripe and the laces.
    std::vector<Vec2> stripe{{0.36f, 0.62f}};
    Cubic(stripe, stripe.back(), {0.48f, 0.64f}, {0.6f, 0.6f}, {0.72f, 0.56f}, 10);
    Line(c, stripe, 0.05f, kWhite, kWhite, 0.f);
    Line(c, {{0.5f, 0.37f}, {0.56f, 0.33f}}, 0.03f, kWhite, kWhite, 0.f);
    Line(c, {{0.56f, 0.43f}, {0.62f, 0.39f}}, 0.03f, kWhite, kWhite, 0.f);
    Gloss(c, rounded, Vec2(0.42f, 0.32f), Vec2(0.14f, 0.06f), 0.2f);
    // The sole.
    Path sole;
    sole.RoundRect({0.25f, 0.7f}, {0.98f, 0.82f}, 0.05f);
    // The sole is painted last because it overlaps the upper's bottom edge, which runs at y 0.72
    // and lower once rounded.
    c.Body(sole, Color{0.96f, 0.96f, 0.98f, 1.f}, kLine);
}

void PaintWorldGreen(IconCanvas& c) {
    const Color sea{0.22f, 0.58f, 0.95f, 1.f};
    Path planet;
    planet.Circle(kMid, 0.44f);
    c.Body(planet, sea, kLine);
    const Color land{0.36f, 0.8f, 0.42f, 1.f};
    Path continents;
    continents.Ellipse({0.36f, 0.36f}, {0.16f, 0.1f}, 0.5f)
        .Ellipse({0.3f, 0.47f}, {0.08f, 0.12f}, 0.2f)
        .Ellipse({0.66f, 0.6f}, {0.17f, 0.11f}, -0.6f)
        .Ellipse({0.58f, 0.74f}, {0.08f, 0.06f})
        .Ellipse({0.76f, 0.3f}, {0.07f, 0.05f}, 0.4f);
    c.FillClipped(
        continents,
        Paint::Linear(Vec2(0.f, 0.1f), Lighten(land, 0.2f), Vec2(0.f, 0.9f), Shade(land, 0.8f)),
        planet);
    // The night side: a shadow on the lower right.
    Path shadow;
    // Everything within 0.5 of (0.7, 0.7) is darkened, including the planet's centre at a distance
    // of about 0.28. What stays bright is a crescent along the upper left.
    shadow.Circle(kMid + Vec2(0.2f, 0.2f), 0.5f);
    c.FillClipped(shadow, Paint::Solid(WithAlpha(kInk, 0.18f)), planet);
    Gloss(c, planet, Vec2(0.37f, 0.24f), Vec2(0.2f, 0.09f), -0.5f);
}

void PaintWorldDesert(IconCanvas& c) {
    const Color sand{0.97f, 0.6f, 0.22f, 1.f};
    const Color ring{0.98f, 0.86f, 0.55f, 1.f};
    const float turn = -0.38f;
    const Vec2 outer(0.48f, 0.14f), inner(0.36f, 0.075f);
    // The back half of the ring, then the planet, then the front half.
    Path back = EllipseBand(kMid, outer, inner, turn, kPi, 2.f * kPi);
    // The planet painted next covers the middle of this upper half, and the lower half goes on
    // last; together they make the ring pass round the planet.
    c.Body(back, Shade(ring, 0.85f), kLine * 0.8f);
    Path planet;
    planet.Circle(kMid, 0.3f);
    c.Body(planet, sand, kLine);
    Path bands;
    // Each call gives a pair of thin stripes, one on either side of its centre line: the first
    // covers 0.02 to 0.05 from it at the middle. They reach 0.5 sideways, beyond the planet's
    // radius of 0.3, so their pointed ends are clipped away.
    bands
        .Add(EllipseBand(kMid + Vec2(0.f, -0.09f), {0.5f, 0.05f}, {0.5f, 0.02f}, turn, 0.f,
                         2.f * kPi))
        .Add(EllipseBand(kMid + Vec2(0.02f, 0.1f), {0.5f, 0.045f}, {0.5f, 0.015f}, turn, 0.f,
                         2.f * kPi));
    Path clip;
    clip.Circle(kMid, 0.3f);
    c.FillClipped(bands, Paint::Solid(WithAlpha(Shade(sand, 0.78f), 0.8f)), clip);
    Gloss(c, clip, Vec2(0.42f, 0.3f), Vec2(0.14f, 0.07f), -0.5f);
    Path front = EllipseBand(kMid, outer, inner, turn, 0.f, kPi);
    c.Body(front, ring, kLine * 0.8f);
}

void PaintAngel(IconCanvas& c) {
    const Color feather{0.97f, 0.97f, 1.f, 1.f};
    const Color gold{1.f, 0.83f, 0.25f, 1.f};
    // Three feathers a wing, the lowest first so that each outline parts it from the next.
    struct Feather {
        Vec2 centre, radii;
        float turn;
    };
    const Feather feathers[3] = {{{0.3f, 0.7f}, {0.15f, 0.065f}, 0.2f},
                                 {{0.27f, 0.57f}, {0.2f, 0.075f}, 0.45f},
                                 {{0.29f, 0.44f}, {0.22f, 0.085f}, 0.8f}};
    for (const Feather& f : feathers) {
        for (float side : {-1.f, 1.f}) {
            Path p;
            // Mirrors the feather about x = 0.5: a centre at 0.3 stays there for side 1 and moves
            // to 0.7 for side -1. A mirrored shape turns the other way, so the angle changes sign
            // with it.
            const Vec2 centre(0.5f + (f.centre.x - 0.5f) * side, f.centre.y);
            p.Ellipse(centre, f.radii, f.turn * side);
            c.Body(p, feather, kLine * 0.8f);
        }
    }
    // The body: a glowing orb between the wings.
    Path orb;
    orb.Circle({0.5f, 0.56f}, 0.12f);
    c.Body(orb, Paint::Radial({0.47f, 0.52f}, 0.14f, kWhite, Color{1.f, 0.9f, 0.6f, 1.f}),
           OutlineOf(gold), kLine * 0.8f);
    // The halo.
    Path halo;
    // The second ellipse is a hole, so the wings and the background stay visible through the halo.
    halo.Ellipse({0.5f, 0.19f}, {0.2f, 0.075f}).Ellipse({0.5f, 0.19f}, {0.13f, 0.035f}, 0.f, true);
    c.Body(halo, gold, kLine * 0.8f);
}

void PaintStorm(IconCanvas& c) {
    const Color cloud{0.62f, 0.8f, 0.97f, 1.f};
    const Color bolt{1.f, 0.86f, 0.2f, 1.f};
    Path lightning;
    lightning.Polygon({{0.56f, 0.5f},
                       {0.38f, 0.74f},
                       {0.5f, 0.74f},
                       {0.42f, 0.95f},
                       {0.68f, 0.63f},
                       {0.55f, 0.63f},
                       {0.66f, 0.5f}});
    c.Body(lightning, bolt, kLine * 0.9f);
    Path puff;
    puff.Circle({0.33f, 0.46f}, 0.16f)
        .Circle({0.52f, 0.35f}, 0.21f)
        .Circle({0.71f, 0.47f}, 0.15f)
        .RoundRect({0.17f, 0.44f}, {0.86f, 0.62f}, 0.09f);
    // Covers the top of the bolt, which starts at y 0.5, while the cloud reaches down to 0.62.
    c.Body(puff, cloud, kLine);
    Gloss(c, puff, Vec2(0.46f, 0.24f), Vec2(0.2f, 0.08f), -0.2f);
    // The bolt again where it leaves the cloud, over the cloud's lower edge.
    Path tail;
    tail.Polygon({{0.47f, 0.6f},
                  {0.38f, 0.74f},
                  {0.5f, 0.74f},
                  {0.42f, 0.95f},
                  {0.68f, 0.63f},
                  {0.57f, 0.6f}});
    c.Body(tail, bolt, kLine * 0.9f);
}

void PaintWolverine(IconCanvas& c) {
    const Color steel{0.86f, 0.89f, 0.94f, 1.f};
    const Color fur{0.58f, 0.35f, 0.17f, 1.f};
    for (int i = 0; i < 3; ++i) {
        // The blades stand at x 0.31, 0.5 and 0.69. The knuckle circles of the fist use the same
        // positions, so a new spacing has to be applied there too.
        const float x = 0.31f + 0.19f * static_cast<float>(i);
        std::vector<Vec2> blade{{x - 0.055f, 0.64f}};
        // One curve rises along the left edge to the tip at y 0.07, and the next comes down the
        // right edge. The open foot at y 0.64 is closed by Polygon and hidden under the fist
        // painted afterwards.
        Cubic(blade, blade.back(), {x - 0.06f, 0.4f}, {x - 0.02f, 0.2f}, {x + 0.05f, 0.07f}, 14);
        Cubic(blade, blade.back(), {x + 0.05f, 0.25f}, {x + 0.055f, 0.45f}, {x + 0.055f, 0.64f},
              14);
        Path p;
        p.Polygon(blade);
        c.Body(p,
               Paint::Linear(Vec2(x - 0.05f, 0.f), Lighten(steel, 0.5f), Vec2(x + 0.05f, 0.f),
                             Shade(steel, 0.78f)),
               OutlineOf(Color{0.5f, 0.55f, 0.65f, 1.f}), kLine * 0.8f);
    }
    Path fist;
    fist.RoundRect({0.17f, 0.6f}, {0.83f, 0.88f}, 0.1f)
        .Circle({0.31f, 0.62f}, 0.085f)
        .Circle({0.5f, 0.61f}, 0.09f)
        .Circle({0.69f, 0.62f}, 0.085f);
    c.Body(fist, fur, kLine);
    Line(c, {{0.4f, 0.66f}, {0.4f, 0.76f}}, 0.025f, Shade(fur, 0.7f), fur, 0.f);
    Line(c, {{0.6f, 0.66f}, {0.6f, 0.76f}}, 0.025f, Shade(fur, 0.7f), fur, 0.f);
    Gloss(c, fist, Vec2(0.5f, 0.6f), Vec2(0.3f, 0.06f));
}

void PaintMutants(IconCanvas& c) {
    const Color skin{0.48f, 0.84f, 0.36f, 1.f};
    // Antennae first: the head covers their roots.
    Line(c, {{0.38f, 0.3f}, {0.3f, 0.13f}}, 0.045f, Shade(skin, 0.85f), OutlineOf(skin), 0.035f);
    Line(c, {{0.62f, 0.3f}, {0.7f, 0.13f}}, 0.045f, Shade(skin, 0.85f), OutlineOf(skin), 0.035f);
    Path tips;
    tips.Circle({0.3f, 0.13f}, 0.06f);
    c.Body(tips, kPurple, kLine * 0.6f);
    Path tip2;
    tip2.Circle({0.7f, 0.13f}, 0.06f);
    c.Body(tip2, kPurple, kLine * 0.6f);
    Path head;
    head.Ellipse({0.5f, 0.56f}, {0.36f, 0.34f});
    c.Body(head, skin, kLine);
    Gloss(c, head, Vec2(0.4f, 0.32f), Vec2(0.18f, 0.08f), -0.3f);
    for (float side : {-1.f, 1.f}) {
        Path eye;
        eye.Ellipse({0.5f + 0.13f * side, 0.53f}, {0.095f, 0.115f});
        c.Body(eye, Paint::Solid(kWhite), OutlineOf(skin), 0.03f);
        Path pupil;
        // The offset of 0.02 is not mirrored with the eye, so both pupils look in the same
        // direction.
        pupil.Circle({0.5f + 0.13f * side + 0.02f, 0.55f}, 0.05f);
        c.Fill(pupil, kInk);
        Path spark;
        spark.Circle({0.5f + 0.13f * side + 0.035f, 0.53f}, 0.016f);
        c.Fill(spark, kWhite);
    }
    std::vector<Vec2> smile{{0.41f, 0.72f}};
    Cubic(smile, smile.back(), {0.45f, 0.77f}, {0.55f, 0.77f}, {0.59f, 0.72f}, 10);
    Line(c, smile, 0.03f, OutlineOf(skin), skin, 0.f);
}

// Looks painted in white and greys: the image's colour gives them their hue.

void PaintStar(IconCanvas& c) {
    Path star;
    // A five-pointed star reaches 0.46 above its centre but just 0.46 * 0.81 = 0.37 below it;
    // lowering the centre by 0.03 balances it in the canvas.
    star.Star(kMid + Vec2(0.f, 0.03f), 0.46f, 0.2f, 5);
    Path rounded;
    rounded.Add(star).Outline(star, 0.05f);
    // A shade under white, so that the shine shows through the image's colour.
    c.Body(rounded, Shade(kWhite, 0.88f), kLine);
    Gloss(c, rounded, Vec2(0.45f, 0.33f), Vec2(0.16f, 0.08f), -0.4f, 0.7f);
}

void PaintHand(IconCanvas& c) {
    const Color skin = Shade(kWhite, 0.9f);
    Path hand;
    // Finger, palm and thumb are overlapping solids in one path, so Body gives the whole hand a
    // single outline. Filling them one by one would draw outlines across the palm.
    hand.Stroke({{0.43f, 0.14f}, {0.43f, 0.52f}}, 0.15f)
        .RoundRect({0.33f, 0.42f}, {0.76f, 0.82f}, 0.13f)
        .Stroke({{0.38f, 0.66f}, {0.22f, 0.5f}}, 0.13f);
    c.Body(hand, skin, kLine);
    // The curled fingers and the nail.
    const Color crease = Shade(skin, 0.6f);
    Line(c, {{0.54f, 0.5f}, {0.68f, 0.5f}}, 0.025f, crease, crease, 0.f);
    Line(c, {{0.54f, 0.6f}, {0.69f, 0.6f}}, 0.025f, crease, crease, 0.f);
    Line(c, {{0.55f, 0.7f}, {0.68f, 0.7f}}, 0.025f, crease, crease, 0.f);
    Path nail;
    nail.RoundRect({0.395f, 0.12f}, {0.465f, 0.2f}, 0.03f);
    c.Fill(nail, Shade(skin, 0.88f));
    Gloss(c, hand, Vec2(0.41f, 0.25f), Vec2(0.04f, 0.11f), 0.f, 0.6f);
    // The sleeve.
    Path cuff;
    cuff.RoundRect({0.34f, 0.8f}, {0.76f, 0.95f}, 0.04f);
    c.Body(cuff, Shade(skin, 0.7f), kLine);
}

void PaintJoystickBack(IconCanvas& c) {
    Path base;
    base.Circle(kMid, 0.47f);
    // Grey in the middle and white at the rim makes the plate look hollow.
    c.Body(base, Paint::Radial(kMid, 0.47f, Shade(kWhite, 0.62f), kWhite), Shade(kWhite, 0.3f),
           0.03f);
    Path groove;
    groove.Circle(kMid, 0.34f).Circle(kMid, 0.32f, true);
    c.Fill(groove, Shade(kWhite, 0.45f));
    // Arrows towards the four directions.
    for (int i = 0; i < 4; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i);
        // d points right, down, left and up for i = 0 to 3, and s is perpendicular to it. The
        // arrow's tip lies at 0.44 and its base at 0.38, between the groove and the plate's rim.
        const Vec2 d(std::cos(a), std::sin(a)), s(-d.y, d.x);
        Path arrow;
        arrow.Polygon(
            {kMid + d * 0.44f, kMid + d * 0.38f + s * 0.055f, kMid + d * 0.38f - s * 0.055f});
        c.Fill(arrow, Shade(kWhite, 0.35f));
    }
}

void PaintJoystickHandle(IconCanvas& c) {
    Path knob;
    knob.Circle(kMid, 0.44f);
    c.Body(knob, Shade(kWhite, 0.9f), kLine);
    Path dish;
    dish.Circle(kMid, 0.28f);
    c.Fill(dish, Paint::Linear(Vec2(0.f, 0.22f), Shade(kWhite, 0.78f), Vec2(0.f, 0.78f), kWhite));
    Gloss(c, knob, Vec2(0.38f, 0.24f), Vec2(0.2f, 0.09f), -0.5f);
}

// The zone rings: painted in their own colours, so that they read on any floor. A dark edge
// and a white line outline the band on both sides (one of the two stands out from a light
// floor, the other from a dark one); between the lines the band is a see-through navy, and
// the circle inside it a faint pad. The fill lies between the white lines.
namespace {
// Leaves a margin of 0.01 to the edge of the canvas, so the anti-aliased rim is not cut off.
constexpr float kRingOuter = 0.49f;
constexpr float kRingEdge = 0.018f;  // the dark edge
constexpr float kRingLine = 0.026f;  // the white line inside it
const Color kRingNavy{0.07f, 0.09f, 0.16f, 1.f};

void Band(IconCanvas& c, float outer, float inner, const Paint& paint) {
    Path band;
    band.Circle(kMid, outer).Circle(kMid, inner, true);
    c.Fill(band, paint);
}
}  // namespace

void PaintRingBack(IconCanvas& c) {
    const float outer = kRingOuter, inner = 0.5f * kRingInner;
    Path pad;
    pad.Circle(kMid, inner);
    c.Fill(pad, WithAlpha(kRingNavy, 0.1f));
    Band(c, outer - kRingEdge - kRingLine, inner + kRingEdge + kRingLine,
         Paint::Solid(WithAlpha(kRingNavy, 0.72f)));
    Band(c, outer - kRingEdge, outer - kRingEdge - kRingLine, Paint::Solid(kWhite));
    Band(c, inner + kRingEdge + kRingLine, inner + kRingEdge, Paint::Solid(kWhite));
    Band(c, outer, outer - kRingEdge, Paint::Solid(kRingNavy));
    // Reaches 0.004 into the pad. Two smooth edges that merely touch would let the floor through:
    // half coverage twice adds up to 0.75, not 1.
    Band(c, inner + kRingEdge, inner - 0.004f, Paint::Solid(kRingNavy));
}

void PaintRingFill(IconCanvas& c) {
    // Painted in white and greys: the image's colour gives the fill its hue.
    const float outer = kRingOuter - kRingEdge - kRingLine * 0.5f;
    // Both radii fall on the middle of the back's white lines: the outer one is 0.49 - 0.018 -
    // 0.013 = 0.459, between 0.472 and 0.446. Using the shared constants keeps the fill aligned
    // with the back when these change.
    const float inner = 0.5f * kRingInner + kRingEdge + kRingLine * 0.5f;
    const float mid = (outer + inner) * 0.5f;
    Band(c, outer, inner, Paint::Radial(kMid, outer, Shade(kWhite, 0.82f), kWhite));
    // A bright line along the band's middle, then darker edges.
    Band(c, mid + 0.012f, mid - 0.016f, Paint::Solid(Lighten(kWhite, 1.f)));
    Band(c, outer, outer - 0.014f, Paint::Solid(Shade(kWhite, 0.6f)));
    Band(c, inner + 0.014f, inner, Paint::Solid(Shade(kWhite, 0.6f)));
}

void PaintBarBack(IconCanvas& c) {
    const float w = c.Aspect();
    Path pill;
    // w is the right end in canvas heights, so the pill keeps its margin of 0.04 at any length.
    // Its height is 0.88 and the radius 0.44, exactly half, which makes both ends semicircles.
    pill.RoundRect({0.04f, 0.06f}, {w - 0.04f, 0.94f}, 0.44f);
    // Sunken: darker at the top, where the shadow of the edge falls.
    c.Body(pill, Paint::Linear(Vec2(0.f, 0.06f), Shade(kWhite, 0.72f), Vec2(0.f, 0.94f), kWhite),
           Shade(kWhite, 0.42f), 0.08f);
}

void PaintBarFill(IconCanvas& c) {
    const float w = c.Aspect();
    Path pill;
    // The same shape and outline width as in PaintBarBack, so that the fill lies exactly on the
    // back; a change to one belongs in the other. The gradient runs the opposite way, light at the
    // top, to look raised.
    pill.RoundRect({0.04f, 0.06f}, {w - 0.04f, 0.94f}, 0.44f);
    c.Body(pill, Paint::Linear(Vec2(0.f, 0.06f), kWhite, Vec2(0.f, 0.94f), Shade(kWhite, 0.8f)),
           Shade(kWhite, 0.55f), 0.08f);
    Path shine;
    shine.RoundRect({0.2f, 0.2f}, {w - 0.2f, 0.4f}, 0.1f);
    c.FillClipped(shine, Paint::Solid(WithAlpha(kWhite, 0.55f)), pill);
}

void PaintLock(IconCanvas& c) {
    const Color steel{0.78f, 0.8f, 0.88f, 1.f};
    std::vector<Vec2> shackle{{0.32f, 0.52f}, {0.32f, 0.34f}};
    Cubic(shackle, shackle.back(), {0.32f, 0.12f}, {0.68f, 0.12f}, {0.68f, 0.34f}, 16);
    shackle.push_back({0.68f, 0.52f});
    // The shackle's legs end at y 0.52, below the top of the body at 0.45, so painting the body
    // next hides their round ends.
    Line(c, shackle, 0.1f, steel, OutlineOf(steel), kLine * 0.5f);
    Path body;
    body.RoundRect({0.18f, 0.45f}, {0.82f, 0.9f}, 0.09f);
    c.Body(body, kGold, kLine);
    Gloss(c, body, Vec2(0.5f, 0.47f), Vec2(0.3f, 0.06f));
    Path hole;
    // The keyhole is a solid painted in a dark colour, not a hole cut into the body; its circle
    // and its flared slot overlap and merge.
    hole.Circle({0.5f, 0.62f}, 0.065f)
        .Polygon({{0.46f, 0.64f}, {0.54f, 0.64f}, {0.56f, 0.79f}, {0.44f, 0.79f}});
    c.Fill(hole, OutlineOf(kGold));
}

void PaintGear(IconCanvas& c) {
    // A round plate of the HUD's dark blue with a light gear on it.
    const Color plate{0.16f, 0.18f, 0.28f, 1.f};
    Path disc;
    disc.Circle(kMid, 0.46f);
    c.Body(disc, Paint::Linear(Vec2(0.f, 0.04f), Lighten(plate, 0.12f), Vec2(0.f, 0.96f), plate),
           Lighten(plate, 0.35f), 0.04f);
    const Color steel{0.86f, 0.89f, 0.96f, 1.f};
    const int teeth = 8;
    std::vector<Vec2> rim;
    for (int i = 0; i < teeth; ++i) {
        // Each tooth takes 45 degrees, and t below is a fraction of that: the first tooth's top
        // runs from 13.5 to 31.5 degrees. The root from 0.8 to the next tooth's 0 comes from
        // joining the points.
        const float a = 2.f * kPi * static_cast<float>(i) / teeth;
        const float step = 2.f * kPi / teeth;
        // Root, flank up, tooth top, flank down.
        for (auto [t, r] : {std::pair{0.f, 0.235f},
                            {0.2f, 0.235f},
                            {0.3f, 0.32f},
                            {0.7f, 0.32f},
                            {0.8f, 0.235f}}) {
            const float angle = a + step * t;
            rim.push_back(kMid + Vec2(std::cos(angle), std::sin(angle)) * r);
        }
    }
    Path gear;
    // The hub is a real hole, so the plate shows through it. Body strokes its edge as well, which
    // leaves a dark ring just inside, and the gloss clipped by this path stays out of it.
    gear.Polygon(rim).Circle(kMid, 0.1f, true);
    c.Body(gear, steel, kLine * 0.8f);
    Gloss(c, gear, Vec2(0.42f, 0.3f), Vec2(0.16f, 0.08f), -0.4f, 0.5f);
}

void PaintPromoEmblem(IconCanvas& c) {
    // A round badge: a DNA helix across it, the lab's flask before it, a coin and sparks.
    Path badge;
    badge.Circle(kMid, 0.46f);
    c.Body(badge,
           Paint::Radial(Vec2(0.5f, 0.4f), 0.5f, Color{0.2f, 0.3f, 0.5f, 1.f},
                         Color{0.1f, 0.14f, 0.28f, 1.f}),
           kCyan, 0.03f);
    Helix(c, kMid + Turn(Vec2(0.f, -0.34f), -0.6f), kMid + Turn(Vec2(0.f, 0.34f), -0.6f), 0.13f,
          1.6f, 0.065f, Lighten(kPurple, 0.12f), Shade(kPurple, 0.62f),
          Color{0.92f, 0.82f, 1.f, 1.f}, 0.03f);
    // The flask: neck, body, liquid, bubbles.
    const Color glass{0.85f, 0.95f, 1.f, 1.f};
    const Vec2 o(0.04f, 0.08f);  // the flask sits low and right of the middle
    // Shifts the flask's parts together. The bubbles, the rim and the gradients use it too, so
    // moving the flask means changing just o.
    auto at = [&](float x, float y) { return Vec2(x, y) + o; };
    Path flask;
    flask.Polygon({at(0.455f, 0.32f), at(0.545f, 0.32f), at(0.545f, 0.45f), at(0.66f, 0.66f),
                   at(0.34f, 0.66f), at(0.455f, 0.45f)});
    Path rounded;
    rounded.Add(flask).Outline(flask, 0.04f);
    c.Body(rounded, Paint::Solid(WithAlpha(glass, 0.92f)), OutlineOf(kCyan), 0.03f);
    Path liquid;
    // Drawn wider than the flask and cut to its rounded outline below, so the liquid meets the
    // glass walls without having to repeat their slope.
    liquid.Polygon({at(0.4f, 0.53f), at(0.6f, 0.53f), at(0.7f, 0.7f), at(0.3f, 0.7f)});
    const Color green{0.35f, 0.9f, 0.45f, 1.f};
    c.FillClipped(
        liquid,
        Paint::Linear(at(0.f, 0.53f), Lighten(green, 0.2f), at(0.f, 0.68f), Shade(green, 0.8f)),
        rounded);
    Path rim;
    rim.RoundRect(at(0.43f, 0.29f), at(0.57f, 0.335f), 0.02f);
    c.Body(rim, glass, 0.02f);
    Path bubbles;
    bubbles.Circle(at(0.46f, 0.61f), 0.02f)
        .Circle(at(0.54f, 0.58f), 0.015f)
        .Circle(at(0.5f, 0.5f), 0.012f);
    c.Fill(bubbles, WithAlpha(kWhite, 0.9f));
    Gloss(c, rounded, at(0.43f, 0.52f), Vec2(0.025f, 0.08f), 0.3f, 0.6f);
    // A coin at the foot and sparks round the badge.
    Path coin;
    coin.Circle({0.28f, 0.7f}, 0.075f);
    c.Body(coin, kGold, 0.02f);
    Path face;
    face.Circle({0.28f, 0.7f}, 0.05f);
    c.Fill(face, Lighten(kGold, 0.3f));
    Path sparks;
    sparks.Star({0.74f, 0.26f}, 0.05f, 0.015f, 4)
        .Star({0.26f, 0.34f}, 0.035f, 0.01f, 4)
        .Star({0.76f, 0.74f}, 0.03f, 0.009f, 4);
    c.Fill(sparks, Color{1.f, 1.f, 0.85f, 1.f});
}

void PaintSplashHelix(IconCanvas& c) {
    // A tall DNA helix standing in a soft glow, two turns, with sparks: the splash while the
    // game starts.
    Path glow;
    glow.Circle(kMid, 0.48f);
    // Both ends have the same colour and differ in alpha alone, so the glow fades out without
    // changing its hue. It reaches zero at the circle's own radius, which leaves no visible edge.
    c.Fill(glow, Paint::Radial(kMid, 0.48f, WithAlpha(Color{0.3f, 0.45f, 0.9f, 1.f}, 0.45f),
                               WithAlpha(Color{0.3f, 0.45f, 0.9f, 1.f}, 0.f)));
    const Vec2 a = kMid + Turn(Vec2(0.f, -0.44f), 0.35f), b = kMid + Turn(Vec2(0.f, 0.44f), 0.35f);
    // Two turns give twelve rungs. The first lies at t = 1/24, a phase of 30 degrees and a spread
    // of 0.5, so none of them is skipped.
    Helix(c, a, b, 0.16f, 2.f, 0.07f, Lighten(kPurple, 0.12f), Shade(kPurple, 0.6f),
          Lighten(kCyan, 0.45f), 0.03f);
    Path sparks;
    sparks.Star({0.8f, 0.22f}, 0.05f, 0.014f, 4)
        .Star({0.2f, 0.3f}, 0.035f, 0.01f, 4)
        .Star({0.78f, 0.78f}, 0.03f, 0.009f, 4)
        .Star({0.24f, 0.8f}, 0.025f, 0.008f, 4);
    c.Fill(sparks, Color{1.f, 1.f, 0.85f, 1.f});
}

void PaintPlaceholder(IconCanvas& c) {
    const Color grey{0.62f, 0.64f, 0.68f, 1.f};
    Path tile;
    tile.RoundRect({0.08f, 0.08f}, {0.92f, 0.92f}, 0.16f);
    c.Body(tile, grey, kLine);
    std::vector<Vec2> mark{{0.36f, 0.38f}};
    // The two curves join at (0.64, 0.37) and end at (0.5, 0.6), straight above the dot, to form a
    // question mark.
    Cubic(mark, mark.back(), {0.36f, 0.2f}, {0.64f, 0.2f}, {0.64f, 0.37f}, 12);
    Cubic(mark, mark.back(), {0.64f, 0.47f}, {0.5f, 0.47f}, {0.5f, 0.6f}, 8);
    Line(c, mark, 0.08f, Lighten(grey, 0.7f), OutlineOf(grey), 0.02f);
    Path dot;
    dot.Circle({0.5f, 0.74f}, 0.055f);
    c.Body(dot, Paint::Solid(Lighten(grey, 0.7f)), OutlineOf(grey), 0.02f);
}

}  // namespace icons
