// Anti-aliased filling of circles, capsules and polygons by signed distance:
// a pixel's coverage is how far its centre lies inside the shape's edge,
// clamped to one pixel, so edges blend and thin shapes stay visible.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry.h"

namespace posedraw {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

class Image {
public:
    Image(int width, int height, Rgb background);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
    double AlphaAt(int x, int y) const { return alpha_[Index(x, y)]; }
    void Blend(int x, int y, Rgb colour, double coverage);
    void SetTransparentBackground();
    // With hard edges a shape covers a pixel wholly or not at all (at least
    // half of the pixel inside), for pictures stored in few colours.
    void SetHardEdges(bool hard) { hard_ = hard; }
    bool HardEdges() const { return hard_; }
    void Set(int x, int y, Rgb colour, double alpha) {
        pixels_[Index(x, y)] = colour;
        alpha_[Index(x, y)] = alpha;
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int width_, height_;
    bool hard_ = false;
    std::vector<Rgb> pixels_;
    std::vector<double> alpha_;
};

struct Circle {
    Vec2 centre;
    double radius;
};

struct Capsule {
    Vec2 a, b;
    double radius;
};

struct Polygon {
    std::vector<Vec2> points;
};

double SignedDistance(const Circle& c, Vec2 p);
double SignedDistance(const Capsule& c, Vec2 p);
double SignedDistance(const Polygon& poly, Vec2 p);

// Fills the shape grown by `inflate` pixels (negative shrinks it), blending
// `colour` with the given opacity.
void Fill(Image& image, const Circle& shape, Rgb colour, double opacity = 1, double inflate = 0);
void Fill(Image& image, const Capsule& shape, Rgb colour, double opacity = 1, double inflate = 0);
void Fill(Image& image, const Polygon& shape, Rgb colour, double opacity = 1, double inflate = 0);

// Coverage mask: shapes are merged by taking the larger coverage, so that
// overlapping translucent shapes blend once as one outline.
class Mask {
public:
    Mask(int width, int height) : width_(width), height_(height), cover_(static_cast<size_t>(width) * height) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    double At(int x, int y) const { return cover_[static_cast<size_t>(y) * width_ + x]; }
    void Add(int x, int y, double coverage);
    void BlendInto(Image& image, Rgb colour, double opacity) const;

private:
    int width_, height_;
    std::vector<double> cover_;
};

void Add(Mask& mask, const Circle& shape, double inflate = 0);
void Add(Mask& mask, const Capsule& shape, double inflate = 0);
void Add(Mask& mask, const Polygon& shape, double inflate = 0);

// Convex hull (counter-clockwise in image coordinates), for projected solids.
Polygon ConvexHull(std::span<const Vec2> points);

}  // namespace posedraw
