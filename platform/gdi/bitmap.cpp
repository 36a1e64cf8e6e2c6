// Bitmap objects: decoding rows of 1, 4, 8, 24 or 32 bits into pixels.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/pixel.h"
#include "platform/gdi/surface.h"

namespace gdi {
namespace {

// Limits a side in device pixels; it also keeps width * bpp within an int, at most 16384 * 32 =
// 524288.
constexpr int kMaxSide = 16384;

constexpr std::array<COLORREF, 16> kStandardColors = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, which take 8 words or
// 32 bytes.
size_t RowBytes(int width, int bpp) { return static_cast<size_t>((width * bpp + 31) / 32) * 4; }

bool ValidShape(int width, int height, int bpp) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32);
}

// The palette as pixels; entries it lacks are black. One-bit bitmaps hold
// only black and white.
std::array<uint32_t, 256> PalettePixels(int bpp, std::span<const COLORREF> palette) {
    std::array<uint32_t, 256> out{};
    out.fill(kBlack);
    for (size_t i = 0; i < palette.size() && i < out.size(); ++i) out[i] = ToPixel(palette[i]);
    if (bpp == 1) {
        // Without a palette a set bit is white and a clear one black. Given colours are reduced to
        // those two as well, because StretchBlt tells ink from background in a one-bit source by
        // comparing with kBlack.
        if (palette.empty()) out[1] = kWhite;
        out[0] = ToMono(out[0]);
        out[1] = ToMono(out[1]);
    }
    return out;
}

void DecodeRow(const uint8_t* row, int width, int bpp, const std::array<uint32_t, 256>& pal, uint32_t* out) {
    switch (bpp) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            for (int x = 0; x < width; ++x) out[x] = pal[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4: {
            // The high half of a byte is the left pixel. With an odd width the last byte gives
            // only its high half: 5 pixels use 3 bytes, the last of them after the loop.
            int x = 0;
            for (; x + 1 < width; x += 2, ++row) {
                out[x] = pal[*row >> 4];
                out[x + 1] = pal[*row & 0xF];
            }
            if (x < width) out[x] = pal[*row >> 4];
            break;
        }
        case 8:
            for (int x = 0; x < width; ++x) out[x] = pal[row[x]];
            break;
        case 24:
            // The first byte lands in the low 8 bits: 0x10, 0x20, 0x30 become 0x302010.
            for (int x = 0; x < width; ++x, row += 3) out[x] = row[0] | (row[1] << 8) | (row[2] << 16);
            break;
        default:
            // As for 24 bits, but the fourth byte is skipped. Only 32 gets here, since ValidShape
            // refuses other depths.
            for (int x = 0; x < width; ++x, row += 4) out[x] = row[0] | (row[1] << 8) | (row[2] << 16);
            break;
    }
}

// Empty bits ask for an all-black bitmap; bits that are present but too short are refused, and
// surplus bytes are ignored. Rows keep the order they come in, without a flip, and the result has
// scale 1.
std::optional<Bitmap> Decode(int width, int height, int bpp, std::span<const COLORREF> palette,
                             std::span<const uint8_t> bits) {
    if (!ValidShape(width, height, bpp)) return std::nullopt;
    size_t stride = RowBytes(width, bpp);
    if (!bits.empty() && bits.size() < stride * height) return std::nullopt;
    Bitmap b{width, height, bpp, {}, 1};
    if (bits.empty()) {
        b.pixels.assign(static_cast<size_t>(width) * height, kBlack);
        return b;
    }
    b.pixels.resize(static_cast<size_t>(width) * height);
    std::array<uint32_t, 256> pal = PalettePixels(bpp, palette);
    for (int y = 0; y < height; ++y)
        DecodeRow(bits.data() + stride * y, width, bpp, pal, b.pixels.data() + static_cast<size_t>(y) * width);
    return b;
}

// Turns a failed Decode into a null handle, so callers can pass its result straight on.
HBITMAP AddBitmap(std::optional<Bitmap> b) {
    if (!b) return nullptr;
    Object o;
    o.value = std::move(*b);
    return AddObject(std::move(o));
}

}  // namespace

HBITMAP CreateBitmapFromBits(int width, int height, int bitsPerPixel, std::span<const COLORREF> palette,
                             std::span<const uint8_t> bits) {
    // Refused here because Decode would take empty bits as a wish for a black bitmap, which is
    // what CreateBitmap relies on.
    if (bits.empty()) return nullptr;
    return AddBitmap(Decode(width, height, bitsPerPixel, palette, bits));
}

// Width and height are before scaling, while pixels holds device pixels: 32x32 at scale 2 needs
// exactly 64 * 64 = 4096 of them.
HBITMAP CreateScaledBitmap(int width, int height, int scale, int bitsPerPixel, std::vector<uint32_t> pixels) {
    if (!ValidShape(width, height, bitsPerPixel) || scale < 1 || width * scale > kMaxSide ||
        height * scale > kMaxSide || pixels.size() != static_cast<size_t>(width) * scale * height * scale)
        return nullptr;
    return AddBitmap(Bitmap{width, height, bitsPerPixel, std::move(pixels), scale});
}

// Hands out a copy, with its size in device pixels. The outputs stay untouched when the handle is
// no bitmap.
bool BitmapPixels(HBITMAP bmp, std::vector<uint32_t>& out, int& width, int& height) {
    const Bitmap* b = Find<Bitmap>(bmp);
    if (!b) return false;
    out = b->pixels;
    width = b->PixelWidth();
    height = b->PixelHeight();
    return true;
}

// Nothing of the old picture survives, as every pixel becomes fill. Negative sides count as 0, and
// 100x50 at scale 2 holds 200 * 100 pixels.
void Surface::Resize(int w, int h, int newScale, uint32_t fill) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    scale = newScale;
    pixels.assign(static_cast<size_t>(width) * scale * height * scale, fill);
}

// The buffer is laid out for whole, so several parts can be saved into it by calls with the same
// whole. Each part has to lie within whole and within the surface. At scale 2, with whole starting
// at 10 and part at 15, a row is stored from offset 10.
void Surface::SaveUnder(const RECT& part, const RECT& whole, std::vector<uint32_t>& buffer) const {
    size_t wholeWidth = static_cast<size_t>(whole.right - whole.left) * scale;
    buffer.resize(wholeWidth * (whole.bottom - whole.top) * scale);
    int stride = Stride();
    for (int y = part.top * scale; y < part.bottom * scale; ++y) {
        const uint32_t* row = pixels.data() + static_cast<size_t>(y) * stride;
        std::copy(row + part.left * scale, row + part.right * scale,
                  buffer.begin() + static_cast<ptrdiff_t>((y - whole.top * scale) * wholeWidth +
                                                          (part.left - whole.left) * scale));
    }
}

// Writes back all of whole, including places that no SaveUnder call filled. Nothing happens when
// the surface was released or the buffer is too small for the present scale.
void Surface::RestoreUnder(const RECT& whole, const std::vector<uint32_t>& buffer) {
    size_t wholeWidth = static_cast<size_t>(whole.right - whole.left) * scale;
    if (pixels.empty() || buffer.size() < wholeWidth * (whole.bottom - whole.top) * scale) return;
    int stride = Stride();
    for (int y = whole.top * scale; y < whole.bottom * scale; ++y)
        std::copy_n(buffer.begin() + static_cast<ptrdiff_t>((y - whole.top * scale) * wholeWidth), wholeWidth,
                    pixels.data() + static_cast<size_t>(y) * stride + whole.left * scale);
}

// Clearing alone would keep the memory. Width and height stay as they were, so CanvasOf and
// RestoreUnder go by the empty pixels.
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
        // Eight-bit values are shades of grey; four-bit ones get the standard colours. One-bit
        // bitmaps pass no palette, which PalettePixels reads as black and white.
        for (int i = 0; i < 256; ++i) palette[i] = RGB(i, i, i);
        if (bpp == 4) std::copy(kStandardColors.begin(), kStandardColors.end(), palette.begin());
    }
    std::span<const COLORREF> pal = (bpp == 4 || bpp == 8) ? std::span<const COLORREF>(palette) : std::span<const COLORREF>();
    std::span<const uint8_t> data;
    // The caller gives no length, so it follows from the shape checked above. Null bits leave data
    // empty, and Decode then makes a black bitmap.
    if (bits) data = std::span<const uint8_t>(static_cast<const uint8_t*>(bits), RowBytes(width, bpp) * height);
    return AddBitmap(Decode(width, height, bpp, pal, data));
}

// The result has 32 bits whatever the context holds. A null context takes the backend's scale,
// while an unknown handle fails. At scale 2 a 16x16 bitmap stores 32x32 pixels but keeps 16 as its
// width and height.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    Dc* dc = FindDc(hdc);
    if (hdc && !dc) return nullptr;
    int scale = dc ? ScaleOf(*dc) : backend::Scale();
    if (!ValidShape(width, height, 32) || width * scale > kMaxSide || height * scale > kMaxSide) return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * scale * height * scale, kBlack);
    return AddBitmap(Bitmap{width, height, 32, std::move(pixels), scale});
}
