// The table of device contexts and the calls on their state: selected objects,
// colours, modes, origins, clips, saved states.
#include "platform/gdi/dc.h"

#include <cstring>
#include <memory>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/handle_table.h"

namespace gdi {
namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
kv::HandleTable<Dc>& Dcs() {
    static kv::HandleTable<Dc> table;
    return table;
}

// Has to cover the same members as ReleaseRefs, or the counts drift apart.
void AddRefs(const DcState& s) {
    AddRef(s.pen);
    AddRef(s.brush);
    AddRef(s.font);
    AddRef(s.bitmap);
}

void ReleaseRefs(const DcState& s) {
    Release(s.pen);
    Release(s.brush);
    Release(s.font);
    Release(s.bitmap);
}

RECT BitmapBounds(HBITMAP bmp) {
    const Bitmap* b = Find<Bitmap>(bmp);
    return b ? RECT{0, 0, b->PixelWidth(), b->PixelHeight()} : RECT{0, 0, 0, 0};
}

HDC AddDc(std::unique_ptr<Dc> dc) {
    DcState& s = dc->state;
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = GetStockObject(SYSTEM_FONT);
    if (dc->kind == DcKind::Memory) {
        s.bitmap = DefaultBitmap();
        s.clip = Region(BitmapBounds(s.bitmap));
    }
    // Counted once the slots are filled, so that DestroyDc gives back exactly what was taken here.
    AddRefs(s);
    return HandleFromValue<HDC>(Dcs().Add(std::move(dc)));
}

void DestroyDc(HDC hdc) {
    std::unique_ptr<Dc> dc = Dcs().Remove(hdc);
    if (!dc) return;
    ReleaseRefs(dc->state);
    // States saved and never restored hold references of their own.
    for (const DcState& s : dc->saved) ReleaseRefs(s);
}

}  // namespace

Dc* FindDc(HDC hdc) { return Dcs().Get(hdc); }

// The default bitmap's scale is passed over: a fresh memory context answers with the scale of the
// context it was modelled on, so a compatible bitmap made from it gets that scale too.
int ScaleOf(const Dc& dc) {
    if (dc.kind == DcKind::Surface) return dc.surface ? dc.surface->scale : 1;
    if (dc.kind == DcKind::Memory && dc.state.bitmap != DefaultBitmap())
        if (const Bitmap* b = Find<Bitmap>(dc.state.bitmap)) return b->scale;
    return dc.scale;
}

// The canvas borrows the pixels, so it is good only until the surface is resized or released or
// the bitmap goes away. An information context or a released surface gives false and leaves out
// alone.
bool CanvasOf(const Dc& dc, Canvas& out) {
    if (dc.kind == DcKind::Surface) {
        Surface* s = dc.surface;
        if (!s || s->pixels.empty()) return false;
        out = Canvas{s->pixels.data(), s->width * s->scale, s->height * s->scale, false, s->scale};
        return true;
    }
    if (dc.kind == DcKind::Memory) {
        Bitmap* b = Find<Bitmap>(dc.state.bitmap);
        if (!b) return false;
        out = Canvas{b->pixels.data(), b->PixelWidth(), b->PixelHeight(), b->Mono(), b->scale};
        return true;
    }
    return false;
}

HDC CreateSurfaceDC(Surface& surface, POINT origin, const Region& clip) {
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Surface;
    dc->surface = &surface;
    dc->origin = origin;
    dc->scale = surface.scale;
    dc->state.clip = clip;
    // Cut to the surface before scaling, as its width and height are logical: at scale 2 a clip of
    // 0 to 100 becomes 0 to 200, and cutting afterwards would lose half of it.
    dc->state.clip.Intersect(RECT{0, 0, surface.width, surface.height});
    dc->state.clip.Scale(surface.scale);
    return AddDc(std::move(dc));
}

// Ends only surface contexts, just as DeleteDC refuses them.
void DeleteSurfaceDC(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (dc && dc->kind == DcKind::Surface) DestroyDc(hdc);
}

LiveCounts LiveObjects() {
    LiveCounts c;
    c.dcs = Dcs().Live();
    // The indexes are those SelectObject switches on.
    c.pens = LiveOf(0);
    c.brushes = LiveOf(1);
    c.fonts = LiveOf(2);
    c.bitmaps = LiveOf(3);
    return c;
}

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc) {
    Dc* like = FindDc(hdc);
    // A null handle is allowed and means the backend's scale; an unknown one is an error.
    if (hdc && !like) return nullptr;
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Memory;
    dc->scale = like ? ScaleOf(*like) : backend::Scale();
    return AddDc(std::move(dc));
}

HDC CreateIC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    if (!driver || std::strcmp(driver, "DISPLAY") != 0) return nullptr;
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Info;
    return AddDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (!dc || dc->kind == DcKind::Surface) return FALSE;
    DestroyDc(hdc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    // The copy names the same objects, so each is counted once more. The depth returned is the
    // level RestoreDC takes to come back to this state.
    dc->saved.push_back(dc->state);
    AddRefs(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    Dc* dc = FindDc(hdc);
    if (!dc) return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative levels count back from the newest: at depth 3, -1 is level 3 and -3 is level 1,
    // while 0 and -4 are refused.
    int level = saved < 0 ? depth + 1 + saved : saved;
    if (level < 1 || level > depth) return FALSE;
    while (static_cast<int>(dc->saved.size()) > level) {
        ReleaseRefs(dc->saved.back());
        dc->saved.pop_back();
    }
    ReleaseRefs(dc->state);
    // The saved state brings its own references along, so none are added; those of the state it
    // replaces were released just before.
    dc->state = std::move(dc->saved.back());
    dc->saved.pop_back();
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    Dc* dc = FindDc(hdc);
    Object* o = FindObject(obj);
    if (!dc || !o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->value.index()) {
        case 0: slot = &dc->state.pen; break;
        case 1: slot = &dc->state.brush; break;
        case 2: slot = &dc->state.font; break;
        case 3: {
            if (dc->kind != DcKind::Memory) return nullptr;
            // A bitmap draws for one context at a time.
            uint32_t self = static_cast<uint32_t>(HandleValue(hdc));
            // ownerDc matters only while references remain, so a bitmap selected nowhere is free
            // to take. Saved states count too: a bitmap on another context's stack is still
            // refused. Stock bitmaps are shared.
            if (!o->stock && o->refs > 0 && o->ownerDc != self) return nullptr;
            if (!o->stock) o->ownerDc = self;
            slot = &dc->state.bitmap;
            break;
        }
    }
    HGDIOBJ previous = *slot;
    // Added before the old one is released, so that selecting the same object again does not bring
    // its count to zero in between.
    AddRef(obj);
    *slot = obj;
    Release(previous);
    // A new bitmap opens the clip to its full area, and any narrower clip set before is gone.
    if (slot == &dc->state.bitmap) dc->state.clip = Region(BitmapBounds(obj));
    return previous;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
    Dc* dc = FindDc(hdc);
    if (!dc) return 0;
    POINT old = dc->state.brushOrg;
    dc->state.brushOrg = POINT{x, y};
    // The old x is in the low 16 bits and y in the high ones: (8, 8) gives 0x00080008. An old
    // origin of (0, 0) looks the same as a failure.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    Dc* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.textColor;
    // Without the top byte a stored colour can never equal CLR_INVALID, so the getters' failure
    // value stays distinct.
    dc->state.textColor = c & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF c) {
    Dc* dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.bkColor;
    dc->state.bkColor = c & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    Dc* dc = FindDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->state.bkMode;
    dc->state.bkMode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->state.bkMode : 0;
}

static int RegionKind(const Region& r) {
    if (r.Empty()) return NULLREGION;
    return r.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = FindDc(hdc);
    if (!dc) return RGN_ERROR;
    int s = ScaleOf(*dc);
    // Logical to device: with origin 10 and scale 2, left 5 becomes 30. The clip can only shrink
    // here; SaveDC before and RestoreDC after bring the wider one back.
    RECT r{(left + dc->origin.x) * s, (top + dc->origin.y) * s, (right + dc->origin.x) * s, (bottom + dc->origin.y) * s};
    dc->state.clip.Intersect(r);
    return RegionKind(dc->state.clip);
}

int GetClipBox(HDC hdc, RECT* rc) {
    Dc* dc = FindDc(hdc);
    if (!dc || !rc) return RGN_ERROR;
    if (dc->state.clip.Empty()) {
        *rc = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // At scale 2 and origin 0, a clip from 3 to 5 is reported as 1 to 3: the near edge rounds down
    // and the far edge up.
    RECT b = dc->state.clip.Bounds();
    int s = ScaleOf(*dc);
    // Outward, so that a clip on the device grid is never reported smaller.
    *rc = RECT{b.left / s - dc->origin.x, b.top / s - dc->origin.y, (b.right + s - 1) / s - dc->origin.x,
               (b.bottom + s - 1) / s - dc->origin.y};
    return RegionKind(dc->state.clip);
}
