// Invalid regions, WM_PAINT and WM_ERASEBKGND, and presenting the damaged part
// of a surface.
#include "platform/user/painting.h"

#include <malloc.h>

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/gdi/font_face.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel.h"
#include "platform/gdi/sys_colors.h"
#include "platform/kernel/layer_state.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/resident.h"
#include "platform/user/controls/controls.h"
#include "platform/user/menu.h"
#include "platform/user/menu_draw.h"
#include "platform/user/menu_track.h"
#include "platform/user/user.h"

namespace user {

static gdi::Region VisibleClientRegion(const Window& w) {
    // The client area, less the children over it, cut by every ancestor's
    // client area; in surface coordinates.
    POINT o = SurfaceOrigin(w);
    RECT c = ClientRect(w);
    gdi::Region rgn(RECT{o.x, o.y, o.x + c.right, o.y + c.bottom});
    for (HWND ch : w.children) {
        Window* cw = Find(ch);
        if (!cw || !cw->visible) continue;
        RECT r{o.x + cw->rect.left, o.y + cw->rect.top, o.x + cw->rect.right, o.y + cw->rect.bottom};
        if (IsHollowFrame(ch) && r.right - r.left > 2 && r.bottom - r.top > 2) {
            // Only the frame's border: the parent draws inside it (a chart in its frame).
            rgn.Subtract(RECT{r.left, r.top, r.right, r.top + 1});
            rgn.Subtract(RECT{r.left, r.bottom - 1, r.right, r.bottom});
            rgn.Subtract(RECT{r.left, r.top, r.left + 1, r.bottom});
            rgn.Subtract(RECT{r.right - 1, r.top, r.right, r.bottom});
        } else {
            rgn.Subtract(r);
        }
    }
    // Goes up to and including the top-level window, so a child lying partly outside its parent is
    // not drawn beyond it.
    for (const Window* p = w.IsChild() ? Find(w.parent) : nullptr; p; p = p->IsChild() ? Find(p->parent) : nullptr) {
        POINT po = SurfaceOrigin(*p);
        RECT pc = ClientRect(*p);
        rgn.Intersect(RECT{po.x, po.y, po.x + pc.right, po.y + pc.bottom});
    }
    return rgn;
}

void EnsureSurface(Window& top) {
    RECT c = ClientRect(top);
    int w = c.right;
    int h = c.bottom + FrameOf(top).menuBar;
    int scale = backend::Scale();
    if (top.surface.width == w && top.surface.height == h && top.surface.scale == scale && !top.surface.pixels.empty())
        return;
    // A new size or scale loses the old picture, so the window and its descendants are invalidated
    // with erasing and the whole surface is damaged.
    top.surface.Resize(w, h, scale, gdi::ToPixel(gdi::SysColor(COLOR_BTNFACE)));
    InvalidateWhole(top, true, true);
    MarkDamaged(top, RECT{0, 0, w, h});
    DrawBar(top, -1);
}

// Set when a window's invalid region or damage grows or a window comes into
// view, cleared by a look through the windows that finds nothing to paint or
// show: a turn of the loop while the user types elsewhere then reads no
// window at all.
static bool mayPaint = true;
static bool mayPresent = true;
static const kv::StateReset paintFlagsReset([] { mayPaint = mayPresent = true; });

void NotePaintDue() { mayPaint = true; }

void AddDamage(Window& top, const RECT& r) {
    top.damage.Add(r);
    mayPresent = true;
}

void MarkDamaged(Window& top, const RECT& r) {
    AddDamage(top, r);
    MenuNoteDrawn(top, r);
}

void InvalidateWhole(Window& w, bool erase, bool children) {
    w.invalid.Add(ClientRect(w));
    NotePaintDue();
    w.erase = w.erase || erase;
    if (!children) return;
    for (HWND c : w.children)
        if (Window* cw = Find(c)) InvalidateWhole(*cw, erase, true);
}

void PresentDamage() {
    if (!mayPresent) return;
    mayPresent = false;
    Windows().ForEach([](uint32_t h, const Window& cw) {
        Window& w = const_cast<Window&>(cw);
        if (w.IsChild() || w.damage.Empty()) return;
        if (!ReallyVisible(w) || w.surface.pixels.empty()) {
            w.damage.Clear();
            return;
        }
        RECT b = w.damage.Bounds();
        w.damage.Clear();
        int s = w.surface.scale;
        backend::Current().Present(static_cast<backend::WindowId>(h), w.surface.View(),
                                   RECT{b.left * s, b.top * s, b.right * s, b.bottom * s});
    });
}

bool TakePaint(MSG* msg) {
    if (!mayPaint) return false;
    bool found = false;
    Windows().ForEach([&](uint32_t h, const Window& w) {
        if (found || w.invalid.Empty() || !ReallyVisible(w)) return;
        *msg = MSG{HandleFromValue<HWND>(h), WM_PAINT, 0, 0, 0, {0, 0}};
        found = true;
    });
    // What is left to paint is out of view until a show or restore.
    mayPaint = found;
    return found;
}

// Set at each minimize, until the program has settled into its heartbeat.
static bool settlePending = false;
static const kv::StateReset settleReset([] { settlePending = false; });

void SettleIfQuiet(std::optional<uint64_t> nextTimerInMs) {
    if (!settlePending || (nextTimerInMs && *nextTimerInMs < kSettleMs)) return;
    settlePending = false;
    // What the start-up or the break left free inside the heap goes back to
    // the system, not only its top, and so do the pages of the program's
    // code and resources they read: a minimized day reads few of them. The
    // fonts' files and glyphs come back at the next paint.
    gdi::LetGoOfFaces();
    malloc_trim(0);
    kv::LetGoOfProgramPages();
    kv::LetGoOfStackBelow();
}

void SetIconicFromDesktop(Window& w, bool iconic) {
    w.iconic = iconic;
    NotePaintDue();
    if (iconic) {
        // The largest saving of a program minimized all day: no pixels kept.
        w.surface.Release();
        w.damage.Clear();
        kv::DropScaledPictures();
        settlePending = true;
    } else {
        EnsureSurface(w);
    }
}

}  // namespace user

using user::Find;
using user::Window;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Find(hwnd);
    Window* top = user::TopLevel(hwnd);
    if (!w || !top || !ps) return nullptr;
    // Before w->invalid is read below, because a new surface invalidates the window.
    user::EnsureSurface(*top);
    gdi::Region clip = user::VisibleClientRegion(*w);
    POINT o = user::SurfaceOrigin(*w);
    gdi::Region invalid = w->invalid;
    invalid.Offset(o.x, o.y);
    // The visible area cut to each invalid rectangle, not to their bounds:
    // what lies between them was not asked for and is not erased, so
    // drawing there would lay new text over old.
    gdi::Region paint = clip;
    paint.Intersect(invalid);
    bool erase = w->erase;
    // Cleared before the erase message, so that what its handler invalidates is kept for the next
    // paint.
    w->invalid.Clear();
    w->erase = false;
    HDC hdc = gdi::CreateSurfaceDC(top->surface, o, paint);
    for (const RECT& r : paint.Rects()) user::MarkDamaged(*top, r);
    RECT b = paint.Bounds();
    ps->hdc = hdc;
    ps->rcPaint = paint.Empty() ? RECT{0, 0, 0, 0} : RECT{b.left - o.x, b.top - o.y, b.right - o.x, b.bottom - o.y};
    // fErase tells the program that the background is still to be erased.
    ps->fErase = FALSE;
    if (erase && hdc) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

void EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) gdi::DeleteSurfaceDC(ps->hdc);
}

HDC GetDC(HWND hwnd) {
    Window* w = Find(hwnd);
    Window* top = user::TopLevel(hwnd);
    if (!w || !top) return nullptr;
    user::EnsureSurface(*top);
    gdi::Region clip = user::VisibleClientRegion(*w);
    // What will be drawn through the DC is not known here, so the whole visible area counts as
    // damaged.
    for (const RECT& r : clip.Rects()) user::MarkDamaged(*top, r);
    return gdi::CreateSurfaceDC(top->surface, user::SurfaceOrigin(*w), clip);
}

int ReleaseDC(HWND, HDC hdc) {
    if (!hdc) return 0;
    gdi::DeleteSurfaceDC(hdc);
    return 1;
}

void InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    if (!hwnd) {
        user::Windows().ForEach([&](uint32_t, const Window& w) { user::InvalidateWhole(const_cast<Window&>(w), erase, false); });
        return;
    }
    Window* w = Find(hwnd);
    if (!w) return;
    RECT c = user::ClientRect(*w);
    RECT r = rc ? gdi::RectIntersect(*rc, c) : c;
    w->invalid.Add(r);
    user::NotePaintDue();
    if (erase) w->erase = true;
}

void ValidateRect(HWND hwnd, const RECT* rc) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (rc)
        w->invalid.Subtract(*rc);
    else
        w->invalid.Clear();
    // With nothing left to paint, a pending erase is dropped too.
    if (w->invalid.Empty()) w->erase = false;
}

void UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->invalid.Empty() || !user::ReallyVisible(*w)) return;
    // Sent straight to the window procedure rather than waiting for TakePaint.
    SendMessage(hwnd, WM_PAINT, 0, 0);
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->IsChild()) return FALSE;
    user::DrawBar(*w, -1);
    return TRUE;
}
