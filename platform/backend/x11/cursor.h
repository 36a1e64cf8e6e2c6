// Pointer shapes: the layer's cursor images as two-colour X cursors.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/x11/xlib.h"

namespace x11 {

// How the server lays out a bitmap (its connection setup): rows padded to
// scanlinePad bits, bits and bytes in each scanline unit in their order.
struct BitmapFormat {
    int scanlinePad = 8;
    int scanlineUnit = 8;
    bool msbFirstBits = false;
    bool msbFirstBytes = false;
};

// X bitmaps in that format: source 1 is the black foreground, mask 1 is a
// shown pixel.
struct CursorBitmaps {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> source;
    std::vector<unsigned char> mask;
};

// shape: dark pixels draw black, light ones white. mask: 1 bit per pixel,
// most significant bit first, rows padded to 4 bytes, 1 = transparent;
// nullptr shows every pixel.
CursorBitmaps PackCursor(backend::PixelView shape, const uint8_t* mask, const BitmapFormat& format = {});

Cursor CreateCursor(Display* dpy, Window root, backend::PixelView shape, const uint8_t* mask, POINT hotSpot);

}  // namespace x11
