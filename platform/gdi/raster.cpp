// Lines, rectangles, fills and single pixels.
#include <cstdlib>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/target.h"

namespace gdi {
namespace {

// Orders the corners, so callers may pass them either way round: left 10 and right 6 become 6 and
// 10.
RECT Normalized(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return RECT{left, top, right, bottom};
}

// A pen of width w paints a w x w square centred on each point of the line.
void PlotPen(const Target& t, int x, int y, int width, uint32_t ink) {
    // The direct write bypasses FillDevice, so it needs its own clip test before indexing the row.
    if (width == 1) {
        if (InClip(t, x, y)) t.Row(y)[x] = ink;
        return;
    }
    // Width 3 at x = 10 covers 9 to 11. An even width has no middle pixel and leans up and left:
    // width 2 covers 9 and 10.
    int x0 = x - width / 2, y0 = y - width / 2;
    FillDevice(t, RECT{x0, y0, x0 + width, y0 + width}, ink);
}

// From a to b in logical canvas coordinates, b itself left out. A pen is
// scale device pixels thick for each of its logical pixels.
void DrawLine(const Target& t, const Pen& pen, POINT a, POINT b) {
    if (pen.style == PS_NULL || (a.x == b.x && a.y == b.y)) return;
    uint32_t ink = t.Ink(pen.color);
    // Right and bottom are exclusive, so a reversed line shifts by one to keep a and drop b: from
    // x = 2 to 5 covers 2 to 4, from 5 to 2 covers 5 down to 3.
    if (pen.width == 1 && (a.y == b.y || a.x == b.x)) {
        // Straight lines are spans: the frames of the whole program are made of them.
        RECT span = a.y == b.y ? (a.x < b.x ? RECT{a.x, a.y, b.x, a.y + 1} : RECT{b.x + 1, a.y, a.x + 1, a.y + 1})
                               : (a.y < b.y ? RECT{a.x, a.y, a.x + 1, b.y} : RECT{a.x, b.y + 1, a.x + 1, a.y + 1});
        FillDevice(t, RECT{span.left * t.scale, span.top * t.scale, span.right * t.scale, span.bottom * t.scale}, ink);
        return;
    }
    // Other lines are walked on the device grid, through the middle of the
    // logical pixels, so that slopes stay smooth at any scale.
    int s = t.scale, width = pen.width * s;
    // At scale 2 logical pixel 3 covers device pixels 6 and 7, and s / 2 selects 7. At scale 1
    // nothing is added.
    a = POINT{a.x * s + s / 2, a.y * s + s / 2};
    b = POINT{b.x * s + s / 2, b.y * s + s / 2};
    // reach is half the pen plus one pixel of margin, so a line whose centre is outside the clip
    // but whose thick edge is inside is still drawn. The test saves walking lines that cannot
    // show.
    int reach = width / 2 + 1;
    RECT box = Normalized(a.x, a.y, b.x, b.y);
    RECT clip = t.clip->Bounds();
    if (box.right + reach <= clip.left || box.left - reach >= clip.right || box.bottom + reach <= clip.top ||
        box.top - reach >= clip.bottom)
        return;
    // Bresenham's walk with dy kept negative, so one error term serves all eight directions. From
    // (0,0) to (4,2) it plots (0,0), (1,1), (2,1) and (3,2), then stops on reaching b without
    // painting it.
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        PlotPen(t, x, y, width, ink);
        // e2 is taken once, before either step changes err; both tests must see the same value for
        // a diagonal move to come out right.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

const Pen& PenOf(const Target& t) {
    // A handle that is not a pen acts as a null pen: lines and outlines draw nothing. It is static
    // because callers hold a reference.
    static const Pen none{PS_NULL, 1, 0};
    const Pen* p = Find<Pen>(t.dc->state.pen);
    return p ? *p : none;
}

// The outline lies wholly inside d. The sides start below the top bar and end above the bottom
// bar, so the corners are filled once. width is in device pixels.
void Frame(const Target& t, const RECT& d, int width, uint32_t ink) {
    FillDevice(t, RECT{d.left, d.top, d.right, d.top + width}, ink);
    FillDevice(t, RECT{d.left, d.bottom - width, d.right, d.bottom}, ink);
    FillDevice(t, RECT{d.left, d.top + width, d.left + width, d.bottom - width}, ink);
    FillDevice(t, RECT{d.right - width, d.top + width, d.right, d.bottom - width}, ink);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

DWORD MoveTo(HDC hdc, int x, int y) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    POINT old = dc->state.pos;
    dc->state.pos = POINT{x, y};
    // The old position is packed with x in the low word and y in the high word, each cut to 16
    // bits.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    POINT from = dc->state.pos;
    // The position moves before the target is opened, so it advances even when the context has
    // nothing to draw on and the call returns FALSE.
    dc->state.pos = POINT{x, y};
    Target t;
    if (!OpenTarget(hdc, t)) return FALSE;
    DrawLine(t, PenOf(t), POINT{from.x + t.origin.x, from.y + t.origin.y}, POINT{x + t.origin.x, y + t.origin.y});
    return TRUE;
}

// Each segment leaves out its end, which the next one paints as its start; the final point stays
// unpainted. The context's current position is neither used nor changed.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    if (!points || count < 2) return FALSE;
    Target t;
    if (!OpenTarget(hdc, t)) return FALSE;
    const Pen& pen = PenOf(t);
    for (int i = 1; i < count; ++i) {
        POINT a{points[i - 1].x + t.origin.x, points[i - 1].y + t.origin.y};
        POINT b{points[i].x + t.origin.x, points[i].y + t.origin.y};
        DrawLine(t, pen, a, b);
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Target t;
    if (!OpenTarget(hdc, t)) return FALSE;
    RECT d = t.ToDevice(Normalized(left, top, right, bottom));
    const Pen& pen = PenOf(t);
    RECT inside = d;
    int width = pen.width * t.scale;
    if (pen.style == PS_NULL) {
        // Without an outline the brush stops one pixel short of the right and
        // bottom edges, so rectangles that share an edge do not overlap.
        inside.right -= t.scale;
        inside.bottom -= t.scale;
    } else {
        // The brush fills only what the pen leaves: with a 1-pixel pen at scale 2 the fill is
        // inset by 2 device pixels on each side.
        InflateRect(&inside, -width, -width);
    }
    uint32_t fill = 0;
    // A hollow brush skips the fill, so just the outline appears and the call still succeeds.
    if (BrushPixel(t.dc->state.brush, fill)) FillDevice(t, inside, t.canvas.mono ? ToMono(fill) : fill);
    if (pen.style != PS_NULL) Frame(t, d, width, t.Ink(pen.color));
    return TRUE;
}

// The corners are taken as given, not reordered as in Rectangle. A hollow or unknown brush returns
// 0 before any target is opened.
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    uint32_t fill = 0;
    Target t;
    if (!rc || !BrushPixel(brush, fill) || !OpenTarget(hdc, t)) return 0;
    FillDevice(t, t.ToDevice(*rc), t.canvas.mono ? ToMono(fill) : fill);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
    uint32_t ink = 0;
    Target t;
    if (!rc || !BrushPixel(brush, ink) || !OpenTarget(hdc, t)) return 0;
    if (IsRectEmpty(rc)) return 1;
    // The border is one logical pixel thick, which is t.scale device pixels, and takes its colour
    // from the brush instead of the pen.
    Frame(t, t.ToDevice(*rc), t.scale, t.canvas.mono ? ToMono(ink) : ink);
    return 1;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    Target t;
    if (!OpenTarget(hdc, t)) return FALSE;
    // Negative sizes extend left or up: x = 10 with w = -4 covers 6 to 9.
    RECT d = t.ToDevice(Normalized(x, y, x + w, y + h));
    uint32_t brush = 0;
    bool solid = BrushPixel(t.dc->state.brush, brush);
    if (t.canvas.mono) brush = ToMono(brush);
    switch (rop) {
        case PATCOPY:
            // Without a usable brush the pattern operations paint nothing yet report success. The
            // three operations further down ignore the brush.
            if (solid) FillDevice(t, d, brush);
            return TRUE;
        case PATINVERT:
            if (solid) XorDevice(t, d, brush);
            return TRUE;
        // XOR with white flips all 24 colour bits, so a second call restores the pixels.
        case DSTINVERT: XorDevice(t, d, kWhite); return TRUE;
        case BLACKNESS: FillDevice(t, d, kBlack); return TRUE;
        case WHITENESS: FillDevice(t, d, kWhite); return TRUE;
        default: return FALSE;
    }
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
    Target t;
    if (!rc || !OpenTarget(hdc, t)) return FALSE;
    if (IsRectEmpty(rc)) return TRUE;
    RECT d{rc->left + t.origin.x, rc->top + t.origin.y, rc->right + t.origin.x, rc->bottom + t.origin.y};
    // The dots lie on the logical grid.
    auto dot = [&](int x, int y) {
        // The parity uses canvas coordinates, so the dots do not depend on where the rectangle
        // starts. From (0,0) to (4,3), the top and bottom rows get x = 0 and 2, and the middle row
        // only x = 3.
        if (((x + y) & 1) == 0) XorDevice(t, t.Cell(x, y), kWhite);
    };
    for (int x = d.left; x < d.right; ++x) {
        dot(x, d.top);
        // In a rectangle one row high the bottom edge is the top edge, and inverting it twice
        // would erase the dots. The column test below does the same for one-pixel widths.
        if (d.bottom - 1 > d.top) dot(x, d.bottom - 1);
    }
    // The corners belong to the rows above, so the columns leave out the first and last row.
    for (int y = d.top + 1; y < d.bottom - 1; ++y) {
        dot(d.left, y);
        if (d.right - 1 > d.left) dot(d.right - 1, y);
    }
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    Target t;
    if (!OpenTarget(hdc, t)) return CLR_INVALID;
    x = (x + t.origin.x) * t.scale;
    y = (y + t.origin.y) * t.scale;
    // Only the top left device pixel of the logical pixel decides the result.
    if (!InClip(t, x, y)) return CLR_INVALID;
    uint32_t ink = t.Ink(c);
    FillDevice(t, RECT{x, y, x + t.scale, y + t.scale}, ink);
    // Returns the colour as painted, which can differ from c when the target cannot hold it.
    return ToColorref(ink);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Target t;
    if (!OpenTarget(hdc, t)) return CLR_INVALID;
    x = (x + t.origin.x) * t.scale;
    y = (y + t.origin.y) * t.scale;
    // The clip test also guards the row access below. One device pixel, the top left, stands for
    // the whole logical pixel.
    if (!InClip(t, x, y)) return CLR_INVALID;
    return ToColorref(t.Row(y)[x]);
}
