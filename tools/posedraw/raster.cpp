// The picture and its anti-aliased shapes: circles, capsules and polygons
// filled by signed distance.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace posedraw {

Image::Image(int width, int height, Rgb background)
    : width_(width), height_(height),
      pixels_(static_cast<size_t>(width) * height, background),
      alpha_(static_cast<size_t>(width) * height, 1.0) {}

void Image::Blend(int x, int y, Rgb colour, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    coverage = std::min(coverage, 1.0);
    size_t i = Index(x, y);
    Rgb& p = pixels_[i];
    double& a = alpha_[i];
    // Compositing "over" with premultiplied arithmetic, so drawing on a
    // transparent image keeps the true colours at its edges.
    double outA = coverage + a * (1 - coverage);
    if (outA <= 0) return;
    // Dividing by outA keeps the stored colour free of alpha: coverage 0.5 on a transparent pixel
    // gives colour * 0.5 / 0.5, the full colour, with alpha 0.5.
    p.r = (colour.r * coverage + p.r * a * (1 - coverage)) / outA;
    p.g = (colour.g * coverage + p.g * a * (1 - coverage)) / outA;
    p.b = (colour.b * coverage + p.b * a * (1 - coverage)) / outA;
    // Changed last, because the lines above need the old alpha.
    a = outA;
}

// Clears alpha alone, so it has to come before any drawing. The old colours stay but carry no
// weight in Blend.
void Image::SetTransparentBackground() {
    std::fill(alpha_.begin(), alpha_.end(), 0.0);
}

double SignedDistance(const Circle& c, Vec2 p) {
    return Length(p - c.centre) - c.radius;
}

static double SegmentDistance(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    double len2 = Dot(ab, ab);
    // Clamping keeps the nearest point on the segment: for (0, 0)-(10, 0) and p = (13, 4), t is
    // 1.3, cut to 1, and the distance is 5. A segment of zero length counts as a point.
    double t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return Length(p - (a + ab * t));
}

double SignedDistance(const Capsule& c, Vec2 p) {
    return SegmentDistance(c.a, c.b, p) - c.radius;
}

double SignedDistance(const Polygon& poly, Vec2 p) {
    const auto& pts = poly.points;
    if (pts.empty()) return std::numeric_limits<double>::infinity();
    double best = std::numeric_limits<double>::infinity();
    int winding = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        best = std::min(best, SegmentDistance(a, b, p));
        // An edge includes its lower y and leaves out its higher one, so a vertex where two edges
        // meet is not counted twice.
        if (a.y <= p.y) {
            if (b.y > p.y && Cross(b - a, p - a) > 0) ++winding;
        } else if (b.y <= p.y && Cross(b - a, p - a) < 0) {
            --winding;
        }
    }
    return winding != 0 ? -best : best;
}

struct Box {
    double x0, y0, x1, y1;
};

static Box Bounds(const Circle& c) {
    return {c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius, c.centre.y + c.radius};
}
static Box Bounds(const Capsule& c) {
    return {std::min(c.a.x, c.b.x) - c.radius, std::min(c.a.y, c.b.y) - c.radius,
            std::max(c.a.x, c.b.x) + c.radius, std::max(c.a.y, c.b.y) + c.radius};
}
static Box Bounds(const Polygon& poly) {
    // An empty polygon leaves the box inside out, so Cover visits no pixel.
    Box box{1e9, 1e9, -1e9, -1e9};
    for (Vec2 p : poly.points) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return box;
}

// Walks the pixels of the shape's bounding box (clipped to width x height)
// and hands each covered pixel and its coverage to plot.
template <typename Shape, typename Plot>
static void Cover(const Shape& shape, double inflate, int width, int height, Plot plot) {
    Box box = Bounds(shape);
    double grow = inflate + 1;
    int x0 = std::max(0, static_cast<int>(std::floor(box.x0 - grow)));
    int y0 = std::max(0, static_cast<int>(std::floor(box.y0 - grow)));
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(box.x1 + grow)));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(box.y1 + grow)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double d = SignedDistance(shape, {x + 0.5, y + 0.5}) - inflate;
            // A pixel centre on the outline gives 0.5; half a pixel inside gives 1 and half a
            // pixel outside 0.
            double coverage = std::clamp(0.5 - d, 0.0, 1.0);
            if (coverage > 0) plot(x, y, coverage);
        }
    }
}

template <typename Shape>
static void FillShape(Image& image, const Shape& shape, Rgb colour, double opacity, double inflate) {
    Cover(shape, inflate, image.Width(), image.Height(),
          [&](int x, int y, double c) {
              // Rounded before opacity is applied, so a shape at opacity 0.3 does not vanish from
              // a hard-edged image.
              if (image.HardEdges()) c = c >= 0.5 ? 1 : 0;
              image.Blend(x, y, colour, c * opacity);
          });
}

template <typename Shape>
static void AddShape(Mask& mask, const Shape& shape, double inflate) {
    Cover(shape, inflate, mask.Width(), mask.Height(), [&](int x, int y, double c) { mask.Add(x, y, c); });
}

void Fill(Image& image, const Circle& shape, Rgb colour, double opacity, double inflate) {
    FillShape(image, shape, colour, opacity, inflate);
}
void Fill(Image& image, const Capsule& shape, Rgb colour, double opacity, double inflate) {
    FillShape(image, shape, colour, opacity, inflate);
}
void Fill(Image& image, const Polygon& shape, Rgb colour, double opacity, double inflate) {
    FillShape(image, shape, colour, opacity, inflate);
}

void Mask::Add(int x, int y, double coverage) {
    double& c = cover_[static_cast<size_t>(y) * width_ + x];
    // The larger coverage wins, so overlapping shapes act as one: at opacity 0.5 a fully covered
    // overlap gets 0.5, where two separate fills would give 0.75. (x, y) must lie in the mask;
    // Cover clips to it.
    c = std::max(c, coverage);
}

void Mask::BlendInto(Image& image, Rgb colour, double opacity) const {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (double c = At(x, y); c > 0) image.Blend(x, y, colour, c * opacity);
}

void Add(Mask& mask, const Circle& shape, double inflate) { AddShape(mask, shape, inflate); }
void Add(Mask& mask, const Capsule& shape, double inflate) { AddShape(mask, shape, inflate); }
void Add(Mask& mask, const Polygon& shape, double inflate) { AddShape(mask, shape, inflate); }

Polygon ConvexHull(std::span<const Vec2> input) {
    std::vector<Vec2> pts(input.begin(), input.end());
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return {pts};
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    // Builds the lower chain; a cross product of 0 or less drops the middle point, so points along
    // a straight edge go too.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The upper chain runs back through the points; lower keeps it from removing points of the
    // finished lower chain.
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 1] - hull[k - 2], pts[i - 1] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The walk ends on its starting point, so the last entry is a duplicate.
    hull.resize(k - 1);
    return {hull};
}

}  // namespace posedraw
