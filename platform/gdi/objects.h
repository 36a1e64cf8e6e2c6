// The one table of graphics objects (pens, brushes, fonts, bitmaps). Objects
// selected into a device context (or held by one of its saved states) carry a
// reference count, so that DeleteObject cannot free them under the context.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/types.h"

namespace gdi {

class FontFace;

struct Pen {
    int style = 0;
    int width = 1;
    COLORREF color = 0;
};

struct Brush {
    COLORREF color = 0;
    bool hollow = false;
};

struct Font {
    int pixelHeight = 0;  // character (em) height
    bool bold = false;
    bool fixed = false;
    FontFace* face = nullptr;  // resolved on first use
    FontFace* scaledFace = nullptr;  // the same font at scaledAt times the height
    int scaledAt = 0;
};

// Pixels are kept as 0x00RRGGBB whatever the depth; a one-bit bitmap holds
// only black and white. width and height are logical; the pixels are scale
// times as many each way, so a bitmap made for the screen draws 1:1 on it.
struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    std::vector<uint32_t> pixels;
    int scale = 1;
    bool Mono() const { return bitsPerPixel == 1; }
    int PixelWidth() const { return width * scale; }
    int PixelHeight() const { return height * scale; }
};

struct Object {
    std::variant<Pen, Brush, Font, Bitmap> value;
    bool stock = false;
    int refs = 0;
    uint32_t ownerDc = 0;  // bitmaps: the one context that may hold it
};

Object* FindObject(HGDIOBJ h);
template <class T>
T* Find(HGDIOBJ h) {
    Object* o = FindObject(h);
    return o ? std::get_if<T>(&o->value) : nullptr;
}

HGDIOBJ AddObject(Object obj);
void AddRef(HGDIOBJ h);
void Release(HGDIOBJ h);

// The shared 1x1 one-bit bitmap of a fresh memory context.
HBITMAP DefaultBitmap();

// Live objects of each kind that are not stock objects.
int LiveOf(int kindIndex);

// Brush colour as a surface pixel, or false for a hollow or bad brush. Accepts
// system colour brushes given as (HBRUSH)(COLOR_... + 1).
bool BrushPixel(HBRUSH brush, uint32_t& pixel);

}  // namespace gdi
