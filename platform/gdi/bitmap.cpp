// Bitmap objects: decoding rows of 1, 4, 8, 24 or 32 bits into pixels.
#include <array>
#include <optional>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pixel.h"
#include "platform/gdi/surface.h"

namespace gdi {
namespace {

constexpr int kMaxSide = 16384;

constexpr std::array<COLORREF, 16> kStandardColors = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

size_t RowBytes(int width, int bpp) { return static_cast<size_t>((width * bpp + 31) / 32) * 4; }

bool ValidShape(int width, int height, int bpp) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32);
}

// Palette index i as a pixel; entries the palette lacks are black.
uint32_t PaletteColor(std::span<const COLORREF> palette, unsigned i) {
    return i < palette.size() ? ToPixel(palette[i]) : kBlack;
}

std::optional<Bitmap> Decode(int width, int height, int bpp, std::span<const COLORREF> palette,
                             std::span<const uint8_t> bits) {
    if (!ValidShape(width, height, bpp)) return std::nullopt;
    size_t stride = RowBytes(width, bpp);
    if (!bits.empty() && bits.size() < stride * height) return std::nullopt;
    Bitmap b{width, height, bpp, std::vector<uint32_t>(static_cast<size_t>(width) * height, kBlack)};
    if (bits.empty()) return b;
    uint32_t* out = b.pixels.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bits.data() + stride * y;
        for (int x = 0; x < width; ++x) {
            uint32_t p = 0;
            switch (bpp) {
                case 1: {
                    unsigned bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
                    p = palette.empty() ? (bit ? kWhite : kBlack) : ToMono(PaletteColor(palette, bit));
                    break;
                }
                case 4: p = PaletteColor(palette, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
                case 8: p = PaletteColor(palette, row[x]); break;
                case 24: p = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16); break;
                default: p = row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16); break;
            }
            *out++ = p;
        }
    }
    return b;
}

HBITMAP AddBitmap(std::optional<Bitmap> b) {
    if (!b) return nullptr;
    Object o;
    o.value = std::move(*b);
    return AddObject(std::move(o));
}

}  // namespace

HBITMAP CreateBitmapFromBits(int width, int height, int bitsPerPixel, std::span<const COLORREF> palette,
                             std::span<const uint8_t> bits) {
    if (bits.empty()) return nullptr;
    return AddBitmap(Decode(width, height, bitsPerPixel, palette, bits));
}

bool BitmapPixels(HBITMAP bmp, std::vector<uint32_t>& out, int& width, int& height) {
    const Bitmap* b = Find<Bitmap>(bmp);
    if (!b) return false;
    out = b->pixels;
    width = b->width;
    height = b->height;
    return true;
}

void Surface::Resize(int w, int h, uint32_t fill) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

void Surface::Release() {
    pixels.clear();
    pixels.shrink_to_fit();
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1) return nullptr;
    int bpp = static_cast<int>(bitsPerPixel);
    if (!ValidShape(width, height, bpp)) return nullptr;
    std::array<COLORREF, 256> palette{};
    if (bpp == 4 || bpp == 8) {
        for (int i = 0; i < 256; ++i) palette[i] = RGB(i, i, i);
        if (bpp == 4) std::copy(kStandardColors.begin(), kStandardColors.end(), palette.begin());
    }
    std::span<const COLORREF> pal = (bpp == 4 || bpp == 8) ? std::span<const COLORREF>(palette) : std::span<const COLORREF>();
    std::span<const uint8_t> data;
    if (bits) data = std::span<const uint8_t>(static_cast<const uint8_t*>(bits), RowBytes(width, bpp) * height);
    return AddBitmap(Decode(width, height, bpp, pal, data));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (hdc && !FindDc(hdc)) return nullptr;
    return AddBitmap(Decode(width, height, 32, {}, {}));
}
