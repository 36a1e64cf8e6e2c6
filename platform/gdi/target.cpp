// Opening a drawing call's target (pixels, origin, clip) and the fills every
// raster operation ends in.
#include "platform/gdi/target.h"

namespace gdi {

bool OpenTarget(HDC hdc, Target& t) {
    Dc* dc = FindDc(hdc);
    if (!dc || !CanvasOf(*dc, t.canvas)) return false;
    t.dc = dc;
    t.origin = dc->origin;
    t.scale = t.canvas.scale;
    // This points into the context's own state, so the target must not outlive the context.
    t.clip = &dc->state.clip;
    return true;
}

void FillDevice(const Target& t, const RECT& dev, uint32_t pixel) {
    ForEachClipped(t, dev, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) std::fill(t.Row(y) + r.left, t.Row(y) + r.right, pixel);
    });
}

// The clip's rectangles must not overlap: a pixel visited twice would flip back.
void XorDevice(const Target& t, const RECT& dev, uint32_t mask) {
    ForEachClipped(t, dev, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = t.Row(y);
            for (int x = r.left; x < r.right; ++x) row[x] ^= mask;
        }
    });
}

bool InClip(const Target& t, int x, int y) {
    // The canvas is tested too, since a clip may reach past its edges.
    return x >= 0 && y >= 0 && x < t.canvas.width && y < t.canvas.height && t.clip->Contains(x, y);
}

}  // namespace gdi
