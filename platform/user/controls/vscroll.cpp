// The vertical scroll bar of list boxes: its parts, its thumb and how it is
// drawn.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"

namespace user {

// Arrow boxes are square until the bar is too short for two: at 16 wide and 20 high each gets 10.
static int Arrow(const VScroll& s) { return std::min(s.rc.right - s.rc.left, (s.rc.bottom - s.rc.top) / 2); }

RECT VScroll::Thumb() const {
    int a = Arrow(*this);
    int track = rc.bottom - rc.top - 2 * a;
    int h = std::min(GetSystemMetrics(SM_CYVTHUMB), track);
    // Without a range or room to move, the thumb is an empty rectangle, which Draw skips; this
    // also avoids dividing by zero.
    if (max <= 0 || track <= h) return RECT{rc.left, rc.top + a, rc.right, rc.top + a};
    // For a bar from 0 to 100, arrows and thumb of 16 and max 4, the track is 68 and the free
    // travel 52; pos 2 gives 16 + 26 = 42.
    int y = rc.top + a + (track - h) * std::clamp(pos, 0, max) / max;
    return RECT{rc.left, y, rc.right, y + h};
}

VScroll::Part VScroll::HitTest(POINT p) const {
    if (p.x < rc.left || p.x >= rc.right || p.y < rc.top || p.y >= rc.bottom) return Part::None;
    int a = Arrow(*this);
    if (p.y < rc.top + a) return Part::Up;
    if (p.y >= rc.bottom - a) return Part::Down;
    RECT t = Thumb();
    if (p.y < t.top) return Part::PageUp;
    if (p.y >= t.bottom) return Part::PageDown;
    return Part::Thumb;
}

// The inverse of Thumb: y is the thumb's wanted top edge. In the same example y = 42 gives 26 * 4
// / 52 = 2, and a y beyond the track clamps to an end.
int VScroll::PosForThumb(int y) const {
    int a = Arrow(*this);
    int track = rc.bottom - rc.top - 2 * a - (Thumb().bottom - Thumb().top);
    if (track <= 0 || max <= 0) return 0;
    return std::clamp((y - rc.top - a) * max / track, 0, max);
}

static void ArrowBox(HDC hdc, RECT r, bool up, bool enabled) {
    FillSolid(hdc, r, kFaceColor);
    DrawRaised(hdc, r, false);
    DrawArrow(hdc, r, up, enabled);
}

void VScroll::Draw(HDC hdc, HBRUSH track) const {
    int a = Arrow(*this);
    RECT mid{rc.left, rc.top + a, rc.right, rc.bottom - a};
    FillRect(hdc, &mid, track);
    FrameRect(hdc, &rc, GetStockObject(BLACK_BRUSH));
    ArrowBox(hdc, RECT{rc.left, rc.top, rc.right, rc.top + a}, true, max > 0);
    ArrowBox(hdc, RECT{rc.left, rc.bottom - a, rc.right, rc.bottom}, false, max > 0);
    RECT t = Thumb();
    if (max > 0 && t.bottom > t.top) {
        FillSolid(hdc, t, kFaceColor);
        DrawRaised(hdc, t, false);
    }
}

// Expects the caller to have selected the font, set the text colour and brought list.top into
// range.
void DrawListRows(HDC hdc, const RECT& area, const ItemList& list, int rowHeight, bool focused, bool enabled) {
    int mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF text = GetTextColor(hdc);
    for (int i = list.top, y = area.top; i < list.Count() && y < area.bottom; ++i, y += rowHeight) {
        // The last row may be cut off: in an area of 100 with rows of 16, the seventh gets 4
        // pixels.
        RECT row{area.left, y, area.right, std::min(y + rowHeight, area.bottom)};
        RECT tr{row.left + 2, row.top, row.right - 1, row.bottom};
        const char* s = list.items[i].c_str();
        UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (i == list.cur) {
            FillSolid(hdc, row, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            DrawText(hdc, s, -1, &tr, fmt);
            SetTextColor(hdc, text);
            if (focused) DrawFocusRect(hdc, &row);
        } else if (!enabled) {
            DrawGrayText(hdc, s, tr, fmt);
        } else {
            DrawText(hdc, s, -1, &tr, fmt);
        }
    }
    SetBkMode(hdc, mode);
}

}  // namespace user
