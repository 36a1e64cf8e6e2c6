// Copies between contexts, nearest-neighbour when the sizes differ.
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
    ForEachClipped(t, dst, [&](const RECT& r) {
        cols.resize(r.right - r.left);
        for (int x = r.left; x < r.right; ++x)
            cols[x - r.left] = srcOrg.x + static_cast<int>(static_cast<int64_t>(x - dst.left) * srcSize.cx / w);
        for (int y = r.top; y < r.bottom; ++y) {
            int sy = srcOrg.y + static_cast<int>(static_cast<int64_t>(y - dst.top) * srcSize.cy / h);
            if (sy < 0 || sy >= src.height) continue;
            const uint32_t* srow = src.pixels + static_cast<size_t>(sy) * src.width;
            uint32_t* drow = t.Row(y);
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
    RECT d{x + t.origin.x, y + t.origin.y, x + t.origin.x + w, y + t.origin.y + h};
    POINT org{sx + s->origin.x, sy + s->origin.y};
    SIZE size{sw, sh};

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
