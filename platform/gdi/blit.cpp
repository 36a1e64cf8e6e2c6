// Copies between contexts, nearest-neighbour when the sizes differ.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/target.h"

namespace gdi {
namespace {

struct Source {
    const uint32_t* pixels;
    int width;
    int height;
};

// Walks the destination pieces inside the clip and fetches, for each pixel,
// the source pixel that falls on it; convert turns it into the destination's.
template <class Convert>
void Copy(const Target& t, const RECT& dst, const Source& src, POINT srcOrg, SIZE srcSize, Convert convert) {
    int w = dst.right - dst.left, h = dst.bottom - dst.top;
    std::vector<int> cols;
    ForEachClipped(t, dst, [&](const RECT& piece) {
        RECT r = piece;
        if (srcSize.cx == w) {
            // Unscaled: keep to the columns the source has, then copy straight rows.
            r.left = std::max<LONG>(r.left, dst.left - srcOrg.x);
            r.right = std::min<LONG>(r.right, dst.left - srcOrg.x + src.width);
            if (r.left >= r.right) return;
        }
        if (srcSize.cx != w) {
            cols.resize(r.right - r.left);
            for (int x = r.left; x < r.right; ++x)
                cols[x - r.left] = srcOrg.x + static_cast<int>(static_cast<int64_t>(x - dst.left) * srcSize.cx / w);
        }
        for (int y = r.top; y < r.bottom; ++y) {
            int sy = srcOrg.y + static_cast<int>(static_cast<int64_t>(y - dst.top) * srcSize.cy / h);
            if (sy < 0 || sy >= src.height) continue;
            const uint32_t* srow = src.pixels + static_cast<size_t>(sy) * src.width;
            uint32_t* drow = t.Row(y);
            if (srcSize.cx == w) {
                const uint32_t* from = srow + (srcOrg.x + r.left - dst.left);
                for (int x = r.left; x < r.right; ++x) drow[x] = convert(*from++);
                continue;
            }
            for (int x = r.left; x < r.right; ++x) {
                int sx = cols[x - r.left];
                if (sx >= 0 && sx < src.width) drow[x] = convert(srow[sx]);
            }
        }
    });
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    if (rop != SRCCOPY || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
    Target t;
    Dc* s = FindDc(src);
    Canvas sc;
    if (!OpenTarget(dst, t) || !s || !CanvasOf(*s, sc)) return FALSE;

    Source source{sc.pixels, sc.width, sc.height};
    std::vector<uint32_t> snapshot;
    if (sc.pixels == t.canvas.pixels) {
        // Copying within one canvas: read from a snapshot so overlap is harmless.
        snapshot.assign(sc.pixels, sc.pixels + static_cast<size_t>(sc.width) * sc.height);
        source.pixels = snapshot.data();
    }
    // Each side in its own device pixels: a picture made for the scale of
    // the destination copies 1:1, any other is stretched onto it.
    RECT d = t.ToDevice(RECT{x, y, x + w, y + h});
    int ss = sc.scale;
    POINT org{(sx + s->origin.x) * ss, (sy + s->origin.y) * ss};
    SIZE size{sw * ss, sh * ss};

    if (sc.mono && !t.canvas.mono) {
        uint32_t fg = t.Ink(t.dc->state.textColor), bg = t.Ink(t.dc->state.bkColor);
        Copy(t, d, source, org, size, [=](uint32_t p) { return p == kBlack ? fg : bg; });
    } else if (!sc.mono && t.canvas.mono) {
        uint32_t bk = ToPixel(s->state.bkColor);
        Copy(t, d, source, org, size, [=](uint32_t p) { return p == bk ? kWhite : kBlack; });
    } else {
        Copy(t, d, source, org, size, [](uint32_t p) { return p; });
    }
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}
