// Where one drawing call lands: a context's pixels, its origin and its clip.
// Every raster operation opens the same way: to device coordinates, intersect
// the clip, return if empty, walk scanlines.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/dc.h"
#include "platform/gdi/pixel.h"

namespace gdi {

// Calls take logical coordinates; the canvas, the clip and every raster
// operation work in device pixels, scale of them to a logical pixel.
struct Target {
    Dc* dc = nullptr;
    Canvas canvas;
    POINT origin{0, 0};  // logical
    int scale = 1;
    const Region* clip = nullptr;

    uint32_t Ink(COLORREF c) const { return canvas.mono ? ToMono(ToPixel(c)) : ToPixel(c); }
    uint32_t* Row(int y) const { return canvas.pixels + static_cast<size_t>(y) * canvas.width; }
    RECT ToDevice(RECT r) const {
        return RECT{(r.left + origin.x) * scale, (r.top + origin.y) * scale, (r.right + origin.x) * scale,
                    (r.bottom + origin.y) * scale};
    }
    // The device pixels of one logical pixel at logical canvas position (x, y).
    RECT Cell(int x, int y) const { return RECT{x * scale, y * scale, (x + 1) * scale, (y + 1) * scale}; }
};

// False for a bad context or one that has nothing to draw on.
bool OpenTarget(HDC hdc, Target& t);

// Calls f(piece) for each part of dev (device coordinates) inside the clip
// and the canvas.
template <class F>
void ForEachClipped(const Target& t, const RECT& dev, F&& f) {
    const RECT canvas{0, 0, t.canvas.width, t.canvas.height};
    for (const RECT& c : t.clip->Rects()) {
        RECT r{std::max({dev.left, c.left, canvas.left}), std::max({dev.top, c.top, canvas.top}),
               std::min({dev.right, c.right, canvas.right}), std::min({dev.bottom, c.bottom, canvas.bottom})};
        if (r.left < r.right && r.top < r.bottom) f(r);
    }
}

void FillDevice(const Target& t, const RECT& dev, uint32_t pixel);
void XorDevice(const Target& t, const RECT& dev, uint32_t mask);
bool InClip(const Target& t, int x, int y);  // device pixels

}  // namespace gdi
