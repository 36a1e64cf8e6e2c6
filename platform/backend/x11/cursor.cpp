// The layer's cursor images packed into two-colour X cursors.
#include "platform/backend/x11/cursor.h"

#include <algorithm>
#include <cstdlib>

namespace x11 {

namespace {

// Brightness with weights 3, 6 and 1, compared at ten times the scale to avoid a division. Pure
// green gives 1530 against 1280 and counts as light; pure red gives 765 and is dark.
bool Dark(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r * 3 + g * 6 + b < 128 * 10;
}

}  // namespace

CursorBitmaps PackCursor(backend::PixelView shape, const uint8_t* mask, const BitmapFormat& format) {
    CursorBitmaps out;
    out.width = shape.width;
    out.height = shape.height;
    const int pad = std::max(format.scanlinePad, 8);
    const size_t rowBytes = static_cast<size_t>((shape.width + pad - 1) / pad * pad / 8);
    const int unitBytes = std::max(format.scanlineUnit, 8) / 8;
    const int maskStride = ((shape.width + 31) / 32) * 4;
    out.source.assign(rowBytes * shape.height, 0);
    out.mask.assign(out.source.size(), 0);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const bool transparent = mask && (mask[y * maskStride + x / 8] & (0x80 >> (x % 8)));
            if (transparent) continue;
            int byte = x / 8;
            if (format.msbFirstBytes) byte = byte / unitBytes * unitBytes + (unitBytes - 1 - byte % unitBytes);
            const size_t at = static_cast<size_t>(y) * rowBytes + byte;
            const unsigned char bit = static_cast<unsigned char>(format.msbFirstBits ? 0x80 >> (x % 8) : 1u << (x % 8));
            out.mask[at] |= bit;
            if (Dark(shape.pixels[static_cast<size_t>(y) * shape.stride + x])) out.source[at] |= bit;
        }
    }
    return out;
}

// Through xcb: Xlib's bitmaps and pixmap cursors would load and ask a cursor
// theme library, which looks through the icon themes' folders for a cursor
// that looks the same, for a picture the program draws itself.
Cursor CreateCursor(Display* dpy, Window root, backend::PixelView shape, const uint8_t* mask, POINT hotSpot) {
    xcb_connection_t* c = XGetXCBConnection(dpy);
    // A server that takes only smaller cursors (64 x 64 for a screen at
    // twice the scale is common) gets the shape shrunk to what it takes.
    unsigned bestW = 0, bestH = 0;
    if (xcb_query_best_size_reply_t* best = xcb_query_best_size_reply(
            c,
            xcb_query_best_size(c, XCB_QUERY_SHAPE_OF_LARGEST_CURSOR, static_cast<xcb_drawable_t>(root),
                                static_cast<uint16_t>(shape.width), static_cast<uint16_t>(shape.height)),
            nullptr)) {
        bestW = best->width;
        bestH = best->height;
        std::free(best);
    }
    std::vector<uint32_t> smaller;
    std::vector<uint8_t> smallerMask;
    if (bestW > 0 && bestH > 0 && (static_cast<int>(bestW) < shape.width || static_cast<int>(bestH) < shape.height)) {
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
    const xcb_setup_t* setup = xcb_get_setup(c);
    const BitmapFormat format{setup->bitmap_format_scanline_pad, setup->bitmap_format_scanline_unit,
                              setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_MSB_FIRST,
                              setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST};
    CursorBitmaps bits = PackCursor(shape, mask, format);
    const auto w = static_cast<uint16_t>(bits.width), h = static_cast<uint16_t>(bits.height);
    const xcb_pixmap_t source = xcb_generate_id(c), shown = xcb_generate_id(c);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_pixmap(c, 1, source, static_cast<xcb_drawable_t>(root), w, h);
    xcb_create_pixmap(c, 1, shown, static_cast<xcb_drawable_t>(root), w, h);
    xcb_create_gc(c, gc, source, 0, nullptr);
    xcb_put_image(c, XCB_IMAGE_FORMAT_XY_PIXMAP, source, gc, w, h, 0, 0, 0, 1,
                  static_cast<uint32_t>(bits.source.size()), bits.source.data());
    xcb_put_image(c, XCB_IMAGE_FORMAT_XY_PIXMAP, shown, gc, w, h, 0, 0, 0, 1, static_cast<uint32_t>(bits.mask.size()),
                  bits.mask.data());
    const unsigned hx = static_cast<unsigned>(std::clamp<LONG>(hotSpot.x, 0, std::max(shape.width - 1, 0)));
    const unsigned hy = static_cast<unsigned>(std::clamp<LONG>(hotSpot.y, 0, std::max(shape.height - 1, 0)));
    const xcb_cursor_t cursor = xcb_generate_id(c);
    // Dark pixels black, light ones white.
    xcb_create_cursor(c, cursor, source, shown, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, static_cast<uint16_t>(hx),
                      static_cast<uint16_t>(hy));
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, source);
    xcb_free_pixmap(c, shown);
    return cursor;
}

}  // namespace x11
