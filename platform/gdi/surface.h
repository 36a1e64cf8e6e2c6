// What the windowing code needs of the renderer: window surfaces and device
// contexts that draw on them. Not for the program.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/region.h"
#include "platform/types.h"

namespace gdi {

// 0x00RRGGBB pixels, rows top-down. The size is logical; each logical pixel
// is scale x scale device pixels.
struct Surface {
    int width = 0;
    int height = 0;
    int scale = 1;
    std::vector<uint32_t> pixels;

    void Resize(int w, int h, int newScale, uint32_t fill);
    void Release();  // drops the pixels (a minimized window)
    int Stride() const { return width * scale; }
    backend::PixelView View() const { return {pixels.data(), width * scale, height * scale, width * scale}; }
    // The device pixels under part of a logical rectangle, kept in a buffer
    // laid out as the whole rectangle (what a popup covers).
    void SaveUnder(const RECT& part, const RECT& whole, std::vector<uint32_t>& buffer) const;
    void RestoreUnder(const RECT& whole, const std::vector<uint32_t>& buffer);
};

// A device context on a window surface: client point (0, 0) lies at origin on
// the surface, and drawing is clipped to clip (logical surface coordinates).
HDC CreateSurfaceDC(Surface& surface, POINT origin, const Region& clip);
// Deletes a DC made by CreateSurfaceDC, leaving its selected objects alive.
void DeleteSurfaceDC(HDC hdc);

// Live objects of each kind, to prove that drawing leaks nothing.
struct LiveCounts {
    int dcs = 0;
    int pens = 0;
    int brushes = 0;
    int fonts = 0;
    int bitmaps = 0;
};
LiveCounts LiveObjects();

// Access to a bitmap's pixels for icons and cursors: converts to 32-bit pixels.
bool BitmapPixels(HBITMAP bmp, std::vector<uint32_t>& out, int& width, int& height);

// A bitmap from decoded image data (resources).
HBITMAP CreateBitmapFromBits(int width, int height, int bitsPerPixel, std::span<const COLORREF> palette,
                             std::span<const uint8_t> bits);
// A bitmap of width x height logical pixels held at scale: pixels holds
// (width * scale) x (height * scale) 0x00RRGGBB pixels.
HBITMAP CreateScaledBitmap(int width, int height, int scale, int bitsPerPixel, std::vector<uint32_t> pixels);
}  // namespace gdi
