// The layer's cursor images packed into two-colour X cursors.
#include "platform/backend/x11/cursor.h"

#include <algorithm>

namespace x11 {

namespace {

bool Dark(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r * 3 + g * 6 + b < 128 * 10;
}

}  // namespace

CursorBitmaps PackCursor(backend::PixelView shape, const uint8_t* mask) {
    CursorBitmaps out;
    out.width = shape.width;
    out.height = shape.height;
    const int rowBytes = (shape.width + 7) / 8;
    const int maskStride = ((shape.width + 31) / 32) * 4;
    out.source.assign(static_cast<size_t>(rowBytes) * shape.height, 0);
    out.mask.assign(out.source.size(), 0);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const bool transparent = mask && (mask[y * maskStride + x / 8] & (0x80 >> (x % 8)));
            if (transparent) continue;
            const size_t at = static_cast<size_t>(y) * rowBytes + x / 8;
            const unsigned char bit = static_cast<unsigned char>(1u << (x % 8));
            out.mask[at] |= bit;
            if (Dark(shape.pixels[static_cast<size_t>(y) * shape.stride + x])) out.source[at] |= bit;
        }
    }
    return out;
}

Cursor CreateCursor(Display* dpy, Window root, backend::PixelView shape, const uint8_t* mask, POINT hotSpot) {
    // A server that takes only smaller cursors (64 x 64 for a screen at
    // twice the scale is common) gets the shape shrunk to what it takes.
    unsigned bestW = 0, bestH = 0;
    std::vector<uint32_t> smaller;
    std::vector<uint8_t> smallerMask;
    if (XQueryBestCursor(dpy, root, static_cast<unsigned>(shape.width), static_cast<unsigned>(shape.height), &bestW,
                         &bestH) &&
        bestW > 0 && bestH > 0 && (static_cast<int>(bestW) < shape.width || static_cast<int>(bestH) < shape.height)) {
        const int w = std::min(shape.width, static_cast<int>(bestW)), h = std::min(shape.height, static_cast<int>(bestH));
        const int maskStride = ((shape.width + 31) / 32) * 4, newStride = ((w + 31) / 32) * 4;
        smaller.resize(static_cast<size_t>(w) * h);
        smallerMask.assign(static_cast<size_t>(newStride) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int sx = x * shape.width / w, sy = y * shape.height / h;
                smaller[static_cast<size_t>(y) * w + x] = shape.pixels[static_cast<size_t>(sy) * shape.stride + sx];
                if (mask && (mask[sy * maskStride + sx / 8] & (0x80 >> (sx % 8))))
                    smallerMask[static_cast<size_t>(y) * newStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        hotSpot = POINT{hotSpot.x * w / shape.width, hotSpot.y * h / shape.height};
        shape = backend::PixelView{smaller.data(), w, h, w};
        mask = smallerMask.data();
    }
    CursorBitmaps bits = PackCursor(shape, mask);
    Pixmap source = XCreateBitmapFromData(dpy, root, reinterpret_cast<char*>(bits.source.data()), bits.width,
                                          bits.height);
    Pixmap shown = XCreateBitmapFromData(dpy, root, reinterpret_cast<char*>(bits.mask.data()), bits.width,
                                         bits.height);
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    black.flags = white.flags = DoRed | DoGreen | DoBlue;
    const unsigned hx = static_cast<unsigned>(std::clamp<LONG>(hotSpot.x, 0, std::max(shape.width - 1, 0)));
    const unsigned hy = static_cast<unsigned>(std::clamp<LONG>(hotSpot.y, 0, std::max(shape.height - 1, 0)));
    Cursor cursor = XCreatePixmapCursor(dpy, source, shown, &black, &white, hx, hy);
    XFreePixmap(dpy, source);
    XFreePixmap(dpy, shown);
    return cursor;
}

}  // namespace x11
