// The cost of the main window's paint and of its parts. Pictures are decoded
// inside the loop because the program loads them afresh for every paint.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/platform.h"
#include "ui/draw3d.h"

namespace {

constexpr int kWindowW = 434, kWindowH = 392;
// The client area begins at 4,42 in the window and leaves 4 pixels at the right and bottom: 4 +
// 426 + 4 = 434 and 42 + 346 + 4 = 392.
constexpr int kClientR = 426, kClientB = 346;

const char kInstruction[] =
    "Sit up straight with both feet flat on the floor. Slowly lower your chin towards your chest and hold "
    "it there while you breathe out. Then raise your head and turn it to the left, as far as it goes "
    "without strain, then hold. Come back to the middle. Rest.";
// Pins the length, since a longer or shorter text would change the work measured; sizeof also
// counts the closing zero.
static_assert(sizeof(kInstruction) - 1 == 254);

struct Picture {
    int width, height, bpp;
    std::vector<COLORREF> palette;
    std::vector<uint8_t> bits;

    Picture(int w, int h, int depth) : width(w), height(h), bpp(depth) {
        // Rows are padded to whole 32-bit words: 44 pixels at 4 bits are 176 bits, or 22 bytes,
        // and take 24.
        size_t stride = ((w * depth + 31) / 32) * 4;
        bits.resize(stride * h);
        // A fixed pattern that differs along and between rows, so each run draws the same varied
        // pixels.
        for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 37 + i / stride);
        // Only depths up to 8 bits index a palette; 4 bits give 16 colours, from RGB(0, 255, 0) to
        // RGB(240, 15, 120).
        if (depth <= 8)
            for (int i = 0; i < (1 << depth); ++i) palette.push_back(RGB(i * 16, 255 - i * 16, i * 8));
    }
    // Makes a new bitmap at each call, which has to be deleted after drawing.
    HBITMAP Load() const { return gdi::CreateBitmapFromBits(width, height, bpp, palette, bits); }
};

struct Window {
    gdi::Surface surface;
    Window() { surface.Resize(kWindowW, kWindowH, 1, 0); }
    // The origin puts 0,0 of the drawing at the client area's corner. The caller ends each context
    // with DeleteSurfaceDC; the surface itself stays for the next round.
    HDC Begin() { return gdi::CreateSurfaceDC(surface, POINT{4, 42}, gdi::Region(RECT{0, 0, kWindowW, kWindowH})); }
};

void FramePicture(benchmark::State& state, int bpp) {
    Picture picture(240, 268, bpp);
    Window window;
    for (auto _ : state) {
        HDC dc = window.Begin();
        DrawAndDeleteBitmap(dc, kClientR - 243, 4, 240, 268, picture.Load());
        gdi::DeleteSurfaceDC(dc);
        // Keeps the compiler from treating the drawn pixels as unused.
        benchmark::DoNotOptimize(window.surface.pixels.data());
    }
}
void BM_FramePicture4Bit(benchmark::State& state) { FramePicture(state, 4); }
void BM_FramePicture24Bit(benchmark::State& state) { FramePicture(state, 24); }
BENCHMARK(BM_FramePicture4Bit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePicture24Bit)->Unit(benchmark::kMicrosecond);

void BM_WrappedText(benchmark::State& state) {
    Window window;
    for (auto _ : state) {
        HDC dc = window.Begin();
        PrepareGrayBackground(dc);
        RECT text{5, 4, kClientR - 253, 273};
        DrawText(dc, kInstruction, -1, &text, DT_WORDBREAK);
        gdi::DeleteSurfaceDC(dc);
        benchmark::DoNotOptimize(window.surface.pixels.data());
    }
}
BENCHMARK(BM_WrappedText)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    Picture frame(240, 268, 4);
    Picture button(44, 17, 4);
    Window window;
    // Integer division gives a button step of 53 pixels.
    const int w = kClientR / 8, b = 23;
    for (auto _ : state) {
        HDC dc = window.Begin();
        RECT client{0, 0, kClientR, kClientB};
        FillRect(dc, &client, GetStockObject(LTGRAY_BRUSH));
        PrepareGrayBackground(dc);
        DrawAndDeleteBitmap(dc, kClientR - 243, 4, 240, 268, frame.Load());
        RECT text{5, 4, kClientR - 253, 273};
        DrawText(dc, kInstruction, -1, &text, DT_WORDBREAK);
        // Centred for seven characters of 7 pixels: (426 - 49) / 2 - 2 = 186, so the field spans
        // 186 to 242.
        RECT status{(kClientR - 7 * 7) / 2 - 2, 288, (kClientR - 7 * 7) / 2 - 2 + 56, 304};
        DrawText(dc, " Hold: 27 ", -1, &status, DT_NOCLIP);
        Draw3DFrame(dc, 3, 3, static_cast<int16_t>(kClientR - 251), 274, FRAME_SUNKEN, 1);
        Draw3DFrame(dc, static_cast<int16_t>(kClientR - 246), 3, static_cast<int16_t>(kClientR - 2), 274, FRAME_SUNKEN,
                    1);
        Draw3DFrame(dc, static_cast<int16_t>(status.left - 1), static_cast<int16_t>(status.top - 1),
                    static_cast<int16_t>(status.right + 1), static_cast<int16_t>(status.bottom + 2), FRAME_SUNKEN, 1);
        gdi::DeleteSurfaceDC(dc);

        // Each button paints through its own context, as an owner-draw does.
        for (int i = 0; i < 7; ++i) {
            // Seven steps take 371 of the 426 pixels, so the row starts 27 into the client area:
            // the surface x values are 31, 84 and so on to 349, and y is 361.
            POINT origin{4 + (kClientR - 7 * w) / 2 + i * w, 42 + kClientB - b - 4};
            HDC bdc = gdi::CreateSurfaceDC(window.surface, origin, gdi::Region(RECT{0, 0, kWindowW, kWindowH}));
            DRAWITEMSTRUCT item{};
            item.itemAction = ODA_DRAWENTIRE;
            item.hDC = bdc;
            // At 54 pixels wide and a step of 53, neighbours share one column; 361 + 27 = 388 is
            // the client area's bottom edge.
            item.rcItem = RECT{0, 0, 54, 27};
            HBITMAP bmp = button.Load();
            DrawPictureButton(&item, bmp);
            // Deleted here after drawing, while the frame picture above is handed over to
            // DrawAndDeleteBitmap.
            DeleteObject(bmp);
            gdi::DeleteSurfaceDC(bdc);
        }
        benchmark::DoNotOptimize(window.surface.pixels.data());
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
