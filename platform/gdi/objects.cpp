// The one table of pens, brushes, fonts and bitmaps, with the reference counts
// that keep a selected object alive.
#include "platform/gdi/objects.h"

#include <array>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel.h"
#include "platform/kernel/handle_table.h"

namespace gdi {
namespace {

// Handles start above 32 so that the small values of system colour brushes
// never name a real object.
constexpr uint32_t kObjectBase = 32;
constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;
constexpr int kSystemFontHeight = 11;

struct Objects {
    kv::HandleTable<Object> table{kObjectBase};
    // Indexed by the stock constants. Numbers that none of them uses, such as 9 and 15, stay null.
    std::array<HGDIOBJ, kStockCount> stock{};
    HBITMAP defaultBitmap = nullptr;
    // Indexed by the variant's alternative: 0 pen, 1 brush, 2 font, 3 bitmap. A new alternative
    // needs a larger array.
    std::array<int, 4> live{};

    Objects() {
        // Adds to the table directly. AddObject would call Table() again while its static object
        // is still under construction, and would count stock objects as live.
        auto add = [this](int index, auto value) {
            Object o;
            o.value = value;
            o.stock = true;
            stock[index] = HandleFromValue<HGDIOBJ>(table.Add(std::make_unique<Object>(std::move(o))));
        };
        add(WHITE_BRUSH, Brush{RGB(255, 255, 255), false});
        add(LTGRAY_BRUSH, Brush{RGB(192, 192, 192), false});
        add(GRAY_BRUSH, Brush{RGB(128, 128, 128), false});
        add(DKGRAY_BRUSH, Brush{RGB(64, 64, 64), false});
        add(BLACK_BRUSH, Brush{RGB(0, 0, 0), false});
        add(NULL_BRUSH, Brush{0, true});
        add(WHITE_PEN, Pen{PS_SOLID, 1, RGB(255, 255, 255)});
        add(BLACK_PEN, Pen{PS_SOLID, 1, RGB(0, 0, 0)});
        add(NULL_PEN, Pen{PS_NULL, 1, 0});
        add(OEM_FIXED_FONT, Font{kSystemFontHeight, false, true});
        add(ANSI_FIXED_FONT, Font{kSystemFontHeight, false, true});
        add(ANSI_VAR_FONT, Font{kSystemFontHeight, false, false});
        add(SYSTEM_FONT, Font{kSystemFontHeight, true, false});
        add(DEVICE_DEFAULT_FONT, Font{kSystemFontHeight, true, false});
        add(SYSTEM_FIXED_FONT, Font{kSystemFontHeight, false, true});

        Object bmp;
        bmp.value = Bitmap{1, 1, 1, {kBlack}};
        bmp.stock = true;
        defaultBitmap = HandleFromValue<HBITMAP>(table.Add(std::make_unique<Object>(std::move(bmp))));
    }
};

Objects& Table() {
    static Objects objects;
    return objects;
}

}  // namespace

Object* FindObject(HGDIOBJ h) { return Table().table.Get(h); }

HGDIOBJ AddObject(Object obj) {
    Objects& t = Table();
    size_t kind = obj.value.index();
    uint32_t h = t.table.Add(std::make_unique<Object>(std::move(obj)));
    // A zero handle means the table did not take the object, so it is not counted and the caller
    // gets null.
    if (h) ++t.live[kind];
    return HandleFromValue<HGDIOBJ>(h);
}

void AddRef(HGDIOBJ h) {
    if (Object* o = FindObject(h)) ++o->refs;
}

void Release(HGDIOBJ h) {
    Object* o = FindObject(h);
    // The last release also clears the owner, leaving the bitmap free for another context. Unknown
    // handles and counts already at zero are ignored.
    if (o && o->refs > 0 && --o->refs == 0) o->ownerDc = 0;
}

HBITMAP DefaultBitmap() { return Table().defaultBitmap; }

int LiveOf(int kindIndex) { return Table().live[kindIndex]; }

bool BrushPixel(HBRUSH brush, uint32_t& pixel) {
    uintptr_t v = HandleValue(brush);
    // Values 1 to 21 are system colours plus one: 16 means COLOR_BTNFACE (15). Real handles lie
    // above this range, so the test can come before the table lookup.
    if (v >= 1 && v <= COLOR_BTNHIGHLIGHT + 1) {
        pixel = ToPixel(GetSysColor(static_cast<int>(v - 1)));
        return true;
    }
    const Brush* b = Find<Brush>(brush);
    if (!b || b->hollow) return false;
    pixel = ToPixel(b->color);
    return true;
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= kStockCount) return nullptr;
    return Table().stock[index];
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_NULL) return nullptr;
    Object o;
    // Widths below 1 become 1, and the mask keeps only the three colour bytes.
    o.value = Pen{style, width < 1 ? 1 : width, color & 0xFFFFFF};
    return AddObject(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    Object o;
    o.value = Brush{color & 0xFFFFFF, false};
    return AddObject(std::move(o));
}

BOOL DeleteObject(HGDIOBJ obj) {
    Objects& t = Table();
    Object* o = t.table.Get(obj);
    if (!o) return FALSE;
    // Deleting a stock object reports success but leaves it in the table, since its handle is
    // shared by the whole program.
    if (o->stock) return TRUE;
    if (o->refs > 0) return FALSE;
    // The kind is read from the object, so the count must drop before Remove takes the entry away.
    --t.live[o->value.index()];
    t.table.Remove(obj);
    return TRUE;
}

// Describes bitmaps only; other kinds give 0. A null out asks for the size needed, and a buffer
// smaller than that is left untouched.
int GetObject(HGDIOBJ obj, int size, void* out) {
    const Bitmap* b = Find<Bitmap>(obj);
    if (!b) return 0;
    if (!out) return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm{};
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    // Rows are padded to 4 bytes: 33 one-bit pixels need 2 words, so 8 bytes. This follows the
    // nominal depth and logical width, not the 32-bit pixels held in memory.
    bm.bmWidthBytes = ((b->width * b->bitsPerPixel + 31) / 32) * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<BYTE>(b->bitsPerPixel);
    *static_cast<BITMAP*>(out) = bm;
    return static_cast<int>(sizeof(BITMAP));
}

BOOL UnrealizeObject(HGDIOBJ obj) { return Find<Brush>(obj) ? TRUE : FALSE; }
