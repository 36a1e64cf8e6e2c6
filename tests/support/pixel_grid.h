// Pixel tables for renderer tests: a small memory context on a 32-bit bitmap,
// and its picture as rows of characters compared whole.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/platform.h"

namespace kvtest {

// The colour of '.' in a grid: a colour nothing draws by accident.
constexpr COLORREF kBackground = RGB(0, 128, 0);

// Colours outside the table all become '?', so a grid cannot tell two of them apart. Each case
// must stay a distinct colour, kBackground included, or the switch does not compile.
inline char PixelCode(COLORREF c) {
    switch (c) {
        case RGB(255, 255, 255): return 'W';
        case RGB(192, 192, 192): return 'L';
        case RGB(128, 128, 128): return 'G';
        case RGB(0, 0, 0): return 'B';
        case RGB(255, 0, 0): return 'R';
        case RGB(0, 0, 255): return 'U';
        case kBackground: return '.';
        default: return '?';
    }
}

// Owns the context and the bitmap selected into it. Copying is deleted because two canvases would
// free the same handles.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, COLORREF fill = kBackground) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        old_ = SelectObject(dc_, bitmap_);
        Fill(fill);
    }
    ~PixelCanvas() {
        // A bitmap cannot be deleted while a context has it selected, so the old one goes back
        // first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

    // FillRect leaves out the right and bottom edges, so this rectangle covers exactly the bitmap.
    // It obeys the context's clip, unlike Grid.
    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT all{0, 0, width_, height_};
        FillRect(dc_, &all, b);
        DeleteObject(b);
    }

    // The whole bitmap, whatever the context's clip.
    std::vector<std::string> Grid() const {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        gdi::BitmapPixels(bitmap_, pixels, w, h);
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) {
                uint32_t p = pixels[y * w + x];
                // RGB keeps the low byte of each argument, so the shifts need no masks: pixel
                // 0x0000FF becomes RGB(0, 0, 255), which is 'U'.
                row.push_back(PixelCode(RGB(p >> 16, p >> 8, p)));
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

inline std::string Join(const std::vector<std::string>& rows) {
    std::string s;
    for (const std::string& r : rows) s += "  " + r + "\n";
    return s;
}

// Grids of different sizes are unequal too. A failure prints both pictures in full, so a shifted
// or missing row can be seen.
inline ::testing::AssertionResult SameImage(const std::vector<std::string>& expected,
                                            const std::vector<std::string>& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\nexpected:\n" << Join(expected) << "actual:\n" << Join(actual);
}

// Compares the four edges, so two empty rectangles at different places are not the same.
inline ::testing::AssertionResult SameRect(const RECT& expected, const RECT& actual) {
    if (EqualRect(&expected, &actual)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.left << "," << expected.top << ")-("
                                         << expected.right << "," << expected.bottom << "), actual (" << actual.left
                                         << "," << actual.top << ")-(" << actual.right << "," << actual.bottom << ")";
}

}  // namespace kvtest
