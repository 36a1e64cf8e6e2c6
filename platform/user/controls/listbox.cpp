// The list box control: items, the current selection, the scroll bar, mouse,
// wheel and keys.
#include <algorithm>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

namespace {

struct ListBoxData : BorderedData {
    ItemList list;
    bool tracking = false;       // the mouse selects while held
    // Set while the thumb is held; MouseMove tests it before tracking, and the button release
    // clears both.
    bool draggingThumb = false;
};

ListBoxData* Data(HWND hwnd) { return ExtraOf<ListBoxData>(hwnd); }

struct Layout {
    RECT inner;
    // The inner area less the scroll bar, if one is shown; items are drawn and clicked here.
    RECT rows;
    int rowHeight;
    int visible;
    bool bar;
    VScroll scroll;
};

// Needs a window whose ListBoxData already exists, because d is used without a check.
Layout LayoutOf(HWND hwnd) {
    Window* w = Find(hwnd);
    ListBoxData* d = Data(hwnd);
    Layout l{};
    GetClientRect(hwnd, &l.inner);
    if (d->border) InflateRect(&l.inner, -2, -2);
    l.rowHeight = FontLineHeight(w->font);
    l.rows = l.inner;
    // Counts whole rows but at least one, so paging still moves in a very short box. An inner
    // height of 100 with rows of 16 gives 6.
    l.visible = std::max((l.inner.bottom - l.inner.top) / l.rowHeight, 1);
    // The bar needs both the style and more items than fit, so scroll.max below is at least 1: 10
    // items with 6 visible give a max of 4.
    l.bar = (w->style & WS_VSCROLL) && d->list.Count() > l.visible;
    if (l.bar) {
        l.scroll.rc = RECT{l.inner.right - GetSystemMetrics(SM_CXVSCROLL), l.inner.top, l.inner.right, l.inner.bottom};
        l.rows.right = l.scroll.rc.left;
        l.scroll.max = d->list.Count() - l.visible;
        l.scroll.pos = d->list.top;
        l.scroll.page = l.visible;
    }
    return l;
}

void Paint(HWND hwnd, HDC hdc) {
    ListBoxData* d = Data(hwnd);
    Layout l = LayoutOf(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (d->border) DrawSunken(hdc, rc);
    HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_LISTBOX);
    FillRect(hdc, &l.rows, bg);
    HGDIOBJ old = SelectControlFont(hwnd, hdc);
    // Items may have been deleted or the box resized since the last scroll, so top is brought into
    // range before DrawListRows indexes the items with it.
    d->list.ClampTop(l.visible);
    DrawListRows(hdc, l.rows, d->list, l.rowHeight, GetFocus() == hwnd, IsWindowEnabled(hwnd));
    SelectObject(hdc, old);
    if (l.bar) {
        // Asking for the track brush can change the DC's text and background colours, as
        // DefaultControlColor does, so both are saved here and put back after the bar is drawn.
        COLORREF text = GetTextColor(hdc), back = GetBkColor(hdc);
        HBRUSH track = ControlColor(hwnd, hdc, CTLCOLOR_SCROLLBAR);
        l.scroll.Draw(hdc, track);
        SetTextColor(hdc, text);
        SetBkColor(hdc, back);
    }
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// A selection the user made: shown, and told to the parent.
void UserSelect(HWND hwnd, int i) {
    ListBoxData* d = Data(hwnd);
    if (d->list.Count() == 0) return;
    // Callers may pass any row, such as -1 or one past the end; an empty list has returned
    // already, so the clamp's upper bound is not below its lower one.
    i = std::clamp(i, 0, d->list.Count() - 1);
    // Compared before cur is overwritten, so choosing the current row again scrolls and redraws
    // but sends no LBN_SELCHANGE.
    bool changed = d->list.cur != i;
    d->list.cur = i;
    d->list.ScrollToCur(LayoutOf(hwnd).visible);
    Redraw(hwnd);
    // The parent hears last, when the list already holds the new selection and can be queried.
    if (changed && (GetWindowLong(hwnd, GWL_STYLE) & LBS_NOTIFY)) Notify(hwnd, LBN_SELCHANGE);
}

// Takes an unchecked top row: callers simply add or subtract, and ClampTop corrects the result,
// for instance -1 after the up arrow at the top.
void ScrollTo(HWND hwnd, int top) {
    ListBoxData* d = Data(hwnd);
    d->list.top = top;
    d->list.ClampTop(LayoutOf(hwnd).visible);
    Redraw(hwnd);
}

// The casts to short keep the sign: under capture the pointer can be above or left of the window,
// and 0xFFFE must read as -2.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// Expects p.y at or below rows.top, which both callers check first. With top 3 and rows of 16, a
// point 40 pixels down is row 3 + 2 = 5. The result may lie past the last item.
int RowAt(const Layout& l, const ListBoxData& d, POINT p) {
    return d.list.top + (p.y - l.rows.top) / l.rowHeight;
}

void ButtonDown(HWND hwnd, LPARAM lParam, bool dbl) {
    ListBoxData* d = Data(hwnd);
    SetFocus(hwnd);
    Layout l = LayoutOf(hwnd);
    POINT p = PointOf(lParam);
    // The bar is tested first; a hit on an arrow, the track or the thumb returns before any row is
    // selected.
    if (l.bar) {
        switch (l.scroll.HitTest(p)) {
        case VScroll::Part::Up: ScrollTo(hwnd, d->list.top - 1); return;
        case VScroll::Part::Down: ScrollTo(hwnd, d->list.top + 1); return;
        case VScroll::Part::PageUp: ScrollTo(hwnd, d->list.top - l.visible); return;
        case VScroll::Part::PageDown: ScrollTo(hwnd, d->list.top + l.visible); return;
        case VScroll::Part::Thumb:
            d->draggingThumb = true;
            SetCapture(hwnd);
            return;
        case VScroll::Part::None: break;
        }
    }
    if (!PtInRect(&l.rows, p)) return;
    int row = RowAt(l, *d, p);
    // A press on the empty space below the last item changes nothing and starts no tracking.
    if (row >= d->list.Count()) return;
    d->tracking = true;
    // With the capture, moves and the release arrive even when the pointer leaves the box.
    SetCapture(hwnd);
    UserSelect(hwnd, row);
    // A double click also selects, so the parent gets any LBN_SELCHANGE before LBN_DBLCLK.
    if (dbl && (GetWindowLong(hwnd, GWL_STYLE) & LBS_NOTIFY)) Notify(hwnd, LBN_DBLCLK);
}

void MouseMove(HWND hwnd, LPARAM lParam) {
    ListBoxData* d = Data(hwnd);
    if (GetCapture() != hwnd) return;
    Layout l = LayoutOf(hwnd);
    POINT p = PointOf(lParam);
    if (d->draggingThumb) {
        // Half the thumb's height is taken off because PosForThumb expects the thumb's top edge;
        // the thumb is thus centred on the pointer.
        ScrollTo(hwnd, l.scroll.PosForThumb(p.y - GetSystemMetrics(SM_CYVTHUMB) / 2));
        return;
    }
    if (!d->tracking) return;
    // Outside the rows the target is the row just before or after the visible ones, so dragging
    // past an edge moves the list along.
    if (p.y < l.rows.top)
        UserSelect(hwnd, d->list.top - 1);
    else if (p.y >= l.rows.bottom)
        UserSelect(hwnd, d->list.top + l.visible);
    else
        UserSelect(hwnd, std::min(RowAt(l, *d, p), d->list.Count() - 1));
}

void KeyDown(HWND hwnd, WPARAM vk) {
    ListBoxData* d = Data(hwnd);
    int page = LayoutOf(hwnd).visible;
    int cur = d->list.cur;
    switch (vk) {
    // With nothing selected cur is -1: Up picks row 0 explicitly, and Down reaches it through cur
    // + 1.
    case VK_UP: UserSelect(hwnd, cur < 0 ? 0 : cur - 1); break;
    case VK_DOWN: UserSelect(hwnd, cur + 1); break;
    case VK_HOME: UserSelect(hwnd, 0); break;
    case VK_END: UserSelect(hwnd, d->list.Count() - 1); break;
    // A page moves one row less than the visible count, keeping a row of context: with 6 visible,
    // Page Up goes from 10 to 5. UserSelect clamps at both ends.
    case VK_PRIOR: UserSelect(hwnd, cur - page + 1); break;
    case VK_NEXT: UserSelect(hwnd, cur + page - 1); break;
    default: break;
    }
}

void Char(HWND hwnd, WPARAM ch) {
    ListBoxData* d = Data(hwnd);
    char text[2] = {static_cast<char>(ch), 0};
    // Control characters such as Enter, Escape and Backspace are not searched for.
    if (ch < ' ') return;
    int i = d->list.Find(d->list.cur, text);
    if (i >= 0) UserSelect(hwnd, i);
}

LRESULT Changed(HWND hwnd, LRESULT r) {
    Redraw(hwnd);
    return r;
}

// ListBoxProc calls this after checking that the data exists, so the reference is valid.
LRESULT ListMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ItemList& list = Data(hwnd)->list;
    const char* text = reinterpret_cast<const char*>(lParam);
    // Going through intptr_t keeps an index of -1 negative.
    int index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (msg) {
    case LB_ADDSTRING: return Changed(hwnd, list.Add(text ? text : ""));
    case LB_INSERTSTRING: return Changed(hwnd, list.Insert(index, text ? text : ""));
    case LB_DELETESTRING: return Changed(hwnd, list.Delete(index));
    case LB_RESETCONTENT: list.Reset(); return Changed(hwnd, 0);
    case LB_SETCURSEL: {
        LRESULT r = list.SetCur(index);
        list.ScrollToCur(LayoutOf(hwnd).visible);
        return Changed(hwnd, r);
    }
    case LB_GETCURSEL: return list.cur;
    case LB_GETTEXT: return list.CopyText(index, lParam);
    case LB_GETTEXTLEN: return index >= 0 && index < list.Count() ? static_cast<LRESULT>(list.items[index].size()) : LB_ERR;
    case LB_GETCOUNT: return list.Count();
    case LB_FINDSTRING: return list.Find(index, text);
    case LB_SELECTSTRING: {
        int i = list.Find(index, text);
        // Reuses LB_SETCURSEL so that the found row is also scrolled into view and redrawn.
        if (i >= 0) ListMessage(hwnd, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return i;
    }
    case LB_GETTOPINDEX: return list.top;
    case LB_SETTOPINDEX: ScrollTo(hwnd, index); return 0;
    default: return LB_ERR;
    }
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (msg == WM_CREATE) {
        auto d = std::make_unique<ListBoxData>();
        d->list.sorted = (w->style & LBS_SORT) != 0;
        AttachBordered(hwnd, std::move(d));
        return 0;
    }
    ListBoxData* d = Data(hwnd);
    if (!d) return DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg >= LB_ADDSTRING && msg <= LB_SETTOPINDEX) return ListMessage(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: PaintControl(hwnd, Paint); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(hwnd);
        if (w->style & LBS_NOTIFY) Notify(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: ButtonDown(hwnd, lParam, false); return 0;
    case WM_LBUTTONDBLCLK: ButtonDown(hwnd, lParam, true); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, lParam); return 0;
    case WM_LBUTTONUP:
        d->tracking = d->draggingThumb = false;
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_MOUSEWHEEL: ScrollTo(hwnd, d->list.top - 3 * static_cast<short>(HIWORD(wParam)) / 120); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CHAR: Char(hwnd, wParam); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default: return ControlDefProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace user
