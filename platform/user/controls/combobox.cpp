// The combo box control: a drop-down list, or an edit over an open list, with
// the list drawn in the owner's surface.
#include <algorithm>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

namespace {

// These ids find the two children of a simple combo and tell their notifications apart in
// ChildCommand.
constexpr int kListId = 1000;
constexpr int kEditId = 1001;

struct ComboData : WindowExtra {
    ItemList list;  // drop-down lists; a simple combo keeps its items in its list box
    bool simple = false;
    int dropHeight = 0;  // the height the template gave: field and open list
    bool dropped = false;
    RECT popup{};  // on the top-level surface
    // The pixels under the open list, filled by Drop and emptied by CloseUp.
    std::vector<uint32_t> covered;
    bool draggingThumb = false;
};

ComboData* Data(HWND hwnd) { return ExtraOf<ComboData>(hwnd); }
int RowHeight(HWND hwnd) { return FontLineHeight(Find(hwnd)->font); }
// PaintField takes off 2 pixels on each side for the border and 1 more for the selection bar: a 16
// pixel line gives a field of 24 and a bar of 18.
int FieldHeight(HWND hwnd) { return RowHeight(hwnd) + 8; }
HWND ListOf(HWND hwnd) { return GetDlgItem(hwnd, kListId); }
HWND EditOf(HWND hwnd) { return GetDlgItem(hwnd, kEditId); }

// ---- the open list of a drop-down list, drawn on the top-level surface ----

int VisibleRows(HWND hwnd) {
    ComboData* d = Data(hwnd);
    // The field and the popup's 1 pixel frame come off the template height first. With a height of
    // 100, rows of 16 and a field of 24, room is 74 and 4 rows show, or 3 if there are only 3
    // items. An empty list still shows one blank row.
    int room = std::max(d->dropHeight - FieldHeight(hwnd) - 2, RowHeight(hwnd));
    return std::clamp(room / RowHeight(hwnd), 1, std::max(d->list.Count(), 1));
}

VScroll PopupScroll(HWND hwnd) {
    ComboData* d = Data(hwnd);
    VScroll s;
    int rows = VisibleRows(hwnd);
    // With no need to scroll, s goes back as constructed, and callers take a zero s.max as "no
    // scroll bar".
    if (d->list.Count() <= rows) return s;
    const RECT& p = d->popup;
    s.rc = RECT{p.right - 1 - GetSystemMetrics(SM_CXVSCROLL), p.top + 1, p.right - 1, p.bottom - 1};
    // The highest top row that still fills the list: 10 items in 4 rows give 6.
    s.max = d->list.Count() - rows;
    s.pos = d->list.top;
    s.page = rows;
    return s;
}

// The DC has the surface's own origin, so callers draw in surface coordinates. It must be given
// back with DeleteSurfaceDC, not ReleaseDC.
HDC SurfaceDC(HWND hwnd, const RECT& area) {
    Window* top = TopLevel(hwnd);
    return gdi::CreateSurfaceDC(top->surface, POINT{0, 0}, gdi::Region(area));
}

void DrawPopup(HWND hwnd) {
    ComboData* d = Data(hwnd);
    Window* top = TopLevel(hwnd);
    HDC hdc = SurfaceDC(hwnd, d->popup);
    HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_LISTBOX);
    FillRect(hdc, &d->popup, bg);
    FrameRect(hdc, &d->popup, GetStockObject(BLACK_BRUSH));
    VScroll s = PopupScroll(hwnd);
    RECT rows{d->popup.left + 1, d->popup.top + 1, s.max ? s.rc.left : d->popup.right - 1, d->popup.bottom - 1};
    HGDIOBJ old = SelectControlFont(hwnd, hdc);
    DrawListRows(hdc, rows, d->list, RowHeight(hwnd), false, true);
    SelectObject(hdc, old);
    if (s.max) s.Draw(hdc, ControlColor(hwnd, hdc, CTLCOLOR_SCROLLBAR));
    gdi::DeleteSurfaceDC(hdc);
    // The drawing did not pass through WM_PAINT, so the changed area has to be reported here.
    MarkDamaged(*top, d->popup);
}

// Saving and restoring both use d->popup, which therefore must not change while the list is open.
void CopyCovered(HWND hwnd, bool save) {
    ComboData* d = Data(hwnd);
    gdi::Surface& s = TopLevel(hwnd)->surface;
    if (save)
        s.SaveUnder(d->popup, d->popup, d->covered);
    else
        s.RestoreUnder(d->popup, d->covered);
}

// Below the field when it fits in the surface, else above it.
RECT PlacePopup(HWND hwnd) {
    Window* w = Find(hwnd);
    Window* top = TopLevel(hwnd);
    POINT o = SurfaceOrigin(*w);
    int width = w->rect.right - w->rect.left;
    int h = VisibleRows(hwnd) * RowHeight(hwnd) + 2;
    int y = o.y + FieldHeight(hwnd);
    // On a surface 200 high, a field of 24 at y = 150 with a list of 66 would end at 240, so the
    // list moves up to y = 84. If there is too little room above as well, it starts at 0 and the
    // next line cuts its height to fit.
    if (y + h > top->surface.height) y = std::max(o.y - h, 0);
    h = std::min(h, top->surface.height - y);
    // A combo reaching past the surface's edge has its list pushed back inside; one wider than the
    // surface starts at 0 and is cut on the right.
    int x = std::clamp(static_cast<int>(o.x), 0, std::max(top->surface.width - width, 0));
    return RECT{x, y, std::min(x + width, top->surface.width), y + h};
}

void Drop(HWND hwnd) {
    ComboData* d = Data(hwnd);
    Window* top = TopLevel(hwnd);
    if (d->dropped || d->simple || !top || top->surface.pixels.empty()) return;
    // Comes before the placing, so that items the parent adds in its handler count towards the
    // list's height.
    Notify(hwnd, CBN_DROPDOWN);
    d->popup = PlacePopup(hwnd);
    d->dropped = true;
    // The list opens with the selected item at its top.
    d->list.top = std::max(d->list.cur, 0);
    d->list.ClampTop(VisibleRows(hwnd));
    // The saving must come before the drawing, or CloseUp would put back the list's own pixels.
    CopyCovered(hwnd, true);
    DrawPopup(hwnd);
    // With the capture, clicks outside the combo arrive here too, and ButtonDown can close the
    // list on them.
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void CloseUp(HWND hwnd) {
    ComboData* d = Data(hwnd);
    if (!d->dropped) return;
    // Cleared first, so that a second call arriving during the steps below returns at once.
    d->dropped = false;
    d->draggingThumb = false;
    Window* top = TopLevel(hwnd);
    // Without a surface there is nothing to restore, but the flags, saved pixels and capture are
    // still cleaned up.
    if (top && !top->surface.pixels.empty()) {
        CopyCovered(hwnd, false);
        MarkDamaged(*top, d->popup);
    }
    d->covered.clear();
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Refresh(HWND hwnd) {
    ComboData* d = Data(hwnd);
    if (d->dropped) DrawPopup(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void UserSelect(HWND hwnd, int i) {
    ComboData* d = Data(hwnd);
    if (d->list.Count() == 0) return;
    // Callers may pass an index past either end. Up on the first item gives -1, which becomes 0,
    // equals the current item and so sends no notification.
    i = std::clamp(i, 0, d->list.Count() - 1);
    if (i == d->list.cur) return;
    d->list.cur = i;
    d->list.ScrollToCur(VisibleRows(hwnd));
    Refresh(hwnd);
    // Only choices by the user are reported: CB_SETCURSEL changes the list without coming through
    // here.
    Notify(hwnd, CBN_SELCHANGE);
}

// ---- the field ----

void PaintField(HWND hwnd, HDC hdc) {
    ComboData* d = Data(hwnd);
    RECT rc{0, 0, 0, FieldHeight(hwnd)};
    RECT client;
    GetClientRect(hwnd, &client);
    rc.right = client.right;
    DrawSunken(hdc, rc);
    RECT inner = rc;
    InflateRect(&inner, -2, -2);
    RECT button{inner.right - GetSystemMetrics(SM_CXVSCROLL), inner.top, inner.right, inner.bottom};
    inner.right = button.left;
    HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_LISTBOX);
    FillRect(hdc, &inner, bg);
    FillSolid(hdc, button, kFaceColor);
    DrawRaised(hdc, button, d->dropped);
    DrawArrow(hdc, button, false, IsWindowEnabled(hwnd));
    // Without a selection the field stays blank, and cur must not be used as an index.
    if (d->list.cur < 0) return;
    HGDIOBJ old = SelectControlFont(hwnd, hdc);
    int mode = SetBkMode(hdc, TRANSPARENT);
    RECT sel{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    RECT text{sel.left + 2, sel.top, sel.right, sel.bottom};
    const char* s = d->list.items[d->list.cur].c_str();
    UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (!IsWindowEnabled(hwnd)) {
        DrawGrayText(hdc, s, text, fmt);
    } else if (GetFocus() == hwnd && !d->dropped) {
        FillSolid(hdc, sel, GetSysColor(COLOR_HIGHLIGHT));
        COLORREF c = SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawText(hdc, s, -1, &text, fmt);
        SetTextColor(hdc, c);
        DrawFocusRect(hdc, &sel);
    } else {
        DrawText(hdc, s, -1, &text, fmt);
    }
    SetBkMode(hdc, mode);
    SelectObject(hdc, old);
}

void Paint(HWND hwnd, HDC hdc) {
    ComboData* d = Data(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH bg = ControlColor(hwnd, hdc, CTLCOLOR_BTN);
    if (d->simple) {
        FillRect(hdc, &client, bg);
        return;
    }
    PaintField(hwnd, hdc);
    RECT below{0, FieldHeight(hwnd), client.right, client.bottom};
    if (below.bottom > below.top) FillRect(hdc, &below, bg);
}

// ---- mouse and keys ----

POINT SurfacePoint(HWND hwnd, LPARAM lParam) {
    // Mouse positions are relative to the combo, the popup to the surface. The signed casts matter
    // for a list above the field: with the combo at y = 50, a mouse y of -20 is surface y 30.
    POINT o = SurfaceOrigin(*Find(hwnd));
    return POINT{o.x + static_cast<short>(LOWORD(lParam)), o.y + static_cast<short>(HIWORD(lParam))};
}

int PopupRowAt(HWND hwnd, POINT p) {
    ComboData* d = Data(hwnd);
    if (!PtInRect(&d->popup, p)) return -1;
    // The extra 1 skips the frame. With the popup at 100, rows of 16 and top at 3, a point at y =
    // 140 gives 3 + 39 / 16 = 5. Blank space below the last item gives -1.
    int row = d->list.top + (p.y - d->popup.top - 1) / RowHeight(hwnd);
    return row < d->list.Count() ? row : -1;
}

void ScrollPopup(HWND hwnd, int top) {
    ComboData* d = Data(hwnd);
    d->list.top = top;
    d->list.ClampTop(VisibleRows(hwnd));
    DrawPopup(hwnd);
}

// The press opens or scrolls the list, or closes it when outside; picking a row waits for
// ButtonUp. Thus one can press on the field, drag to a row and let go there.
void ButtonDown(HWND hwnd, LPARAM lParam) {
    ComboData* d = Data(hwnd);
    if (!d->dropped) {
        SetFocus(hwnd);
        if (static_cast<short>(HIWORD(lParam)) < FieldHeight(hwnd)) Drop(hwnd);
        return;
    }
    POINT p = SurfacePoint(hwnd, lParam);
    VScroll s = PopupScroll(hwnd);
    switch (s.max ? s.HitTest(p) : VScroll::Part::None) {
    case VScroll::Part::Up: ScrollPopup(hwnd, d->list.top - 1); return;
    case VScroll::Part::Down: ScrollPopup(hwnd, d->list.top + 1); return;
    case VScroll::Part::PageUp: ScrollPopup(hwnd, d->list.top - s.page); return;
    case VScroll::Part::PageDown: ScrollPopup(hwnd, d->list.top + s.page); return;
    case VScroll::Part::Thumb: d->draggingThumb = true; return;
    case VScroll::Part::None: break;
    }
    if (!PtInRect(&d->popup, p)) CloseUp(hwnd);
}

void ButtonUp(HWND hwnd, LPARAM lParam) {
    ComboData* d = Data(hwnd);
    if (!d->dropped) return;
    if (d->draggingThumb) {
        // The end of a thumb drag picks no row, wherever the mouse is by then.
        d->draggingThumb = false;
        return;
    }
    POINT p = SurfacePoint(hwnd, lParam);
    VScroll s = PopupScroll(hwnd);
    if (s.max && PtInRect(&s.rc, p)) return;
    int row = PopupRowAt(hwnd, p);
    if (row < 0) return;  // released on the field: the list stays open
    // Closing first means the parent handles CBN_SELCHANGE with the list gone, and UserSelect
    // repaints only the field.
    CloseUp(hwnd);
    UserSelect(hwnd, row);
}

void MouseMove(HWND hwnd, LPARAM lParam) {
    ComboData* d = Data(hwnd);
    if (!d->dropped) return;
    POINT p = SurfacePoint(hwnd, lParam);
    if (d->draggingThumb) {
        VScroll s = PopupScroll(hwnd);
        // Half the thumb's height is taken off so that the thumb is centred on the pointer.
        ScrollPopup(hwnd, s.PosForThumb(p.y - GetSystemMetrics(SM_CYVTHUMB) / 2));
    }
}

void KeyDown(HWND hwnd, WPARAM vk, bool alt) {
    ComboData* d = Data(hwnd);
    if (d->simple) {
        if (vk == VK_UP || vk == VK_DOWN) SendMessage(ListOf(hwnd), WM_KEYDOWN, vk, 0);
        return;
    }
    int cur = d->list.cur;
    if ((alt && (vk == VK_DOWN || vk == VK_UP)) || vk == VK_F4) {
        if (d->dropped)
            CloseUp(hwnd);
        else
            Drop(hwnd);
        return;
    }
    switch (vk) {
    // From no selection, Up picks the first item instead of moving.
    case VK_UP: UserSelect(hwnd, cur < 0 ? 0 : cur - 1); break;
    case VK_DOWN: UserSelect(hwnd, cur + 1); break;
    case VK_HOME: UserSelect(hwnd, 0); break;
    case VK_END: UserSelect(hwnd, d->list.Count() - 1); break;
    // A page is one row less than what shows, so with 4 rows and item 5 current, Page Up goes to 2
    // and Page Down to 8. UserSelect limits both at the ends.
    case VK_PRIOR: UserSelect(hwnd, cur - VisibleRows(hwnd) + 1); break;
    case VK_NEXT: UserSelect(hwnd, cur + VisibleRows(hwnd) - 1); break;
    case VK_RETURN:
    case VK_ESCAPE: CloseUp(hwnd); break;
    default: break;
    }
}

void Char(HWND hwnd, WPARAM ch) {
    ComboData* d = Data(hwnd);
    // Enter, Escape and Backspace also arrive as characters below the space and must not start a
    // search.
    if (d->simple || ch < ' ') return;
    char text[2] = {static_cast<char>(ch), 0};
    int i = d->list.Find(d->list.cur, text);
    if (i >= 0) UserSelect(hwnd, i);
}

// ---- the simple combo: an edit field over an open list box ----

void LayoutSimple(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // With a field height of 24 the edit gets 22 pixels and the list box the rest. A combo shorter
    // than that leaves the list a height of 0, never a negative one.
    int fh = FieldHeight(hwnd) - 2;
    MoveWindow(EditOf(hwnd), 0, 0, rc.right, fh, TRUE);
    MoveWindow(ListOf(hwnd), 0, fh, rc.right, std::max(static_cast<int>(rc.bottom) - fh, 0), TRUE);
}

void CreateSimple(HWND hwnd) {
    Window* w = Find(hwnd);
    LONG shown = WS_CHILD | WS_VISIBLE | WS_BORDER;
    // Both children start at 1 by 1 pixel; LayoutSimple gives them their real places once both
    // exist.
    CreateWindow("edit", "", shown | ES_AUTOHSCROLL, 0, 0, 1, 1, hwnd, HandleFromValue<HMENU>(kEditId), w->inst, nullptr);
    LONG sort = (w->style & CBS_SORT) ? LBS_SORT : 0;
    CreateWindow("listbox", "", shown | WS_VSCROLL | LBS_NOTIFY | sort, 0, 0, 1, 1, hwnd,
                 HandleFromValue<HMENU>(kListId), w->inst, nullptr);
    LayoutSimple(hwnd);
}

void ShowSelectionInEdit(HWND hwnd) {
    HWND list = ListOf(hwnd);
    int cur = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    std::string text;
    if (cur >= 0) {
        // LB_GETTEXT also writes a terminating zero, so a text of 5 needs 6 bytes; the extra one
        // is dropped afterwards.
        text.resize(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(cur), 0)) + 1);
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.size() - 1);
    }
    SetWindowText(EditOf(hwnd), text.c_str());
}

LRESULT SimpleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND list = ListOf(hwnd);
    switch (msg) {
    case CB_ADDSTRING: return SendMessage(list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return SendMessage(list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return SendMessage(list, LB_DELETESTRING, wParam, lParam);
    case CB_GETCOUNT: return SendMessage(list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return SendMessage(list, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return SendMessage(list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(list, LB_GETTEXTLEN, wParam, 0);
    case CB_FINDSTRING: return SendMessage(list, LB_FINDSTRING, wParam, lParam);
    case CB_RESETCONTENT:
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        SetWindowText(EditOf(hwnd), "");
        return 0;
    case CB_SETCURSEL: {
        LRESULT r = SendMessage(list, LB_SETCURSEL, wParam, 0);
        // A list box sends no LBN_SELCHANGE for a selection made by message, so the edit field is
        // updated here.
        ShowSelectionInEdit(hwnd);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT i = SendMessage(list, LB_FINDSTRING, wParam, lParam);
        if (i >= 0) SimpleMessage(hwnd, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return i;
    }
    default: return CB_ERR;
    }
}

void ChildCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The notification code is the high word of lParam here, not of wParam as in Win32.
    WORD code = HIWORD(static_cast<uintptr_t>(lParam));
    if (LOWORD(wParam) == kListId && code == LBN_SELCHANGE) {
        // The edit is filled before the parent is told, so its handler reads the new text.
        ShowSelectionInEdit(hwnd);
        Notify(hwnd, CBN_SELCHANGE);
    } else if (LOWORD(wParam) == kListId && code == LBN_DBLCLK) {
        Notify(hwnd, CBN_DBLCLK);
    } else if (LOWORD(wParam) == kEditId && code == EN_CHANGE) {
        Notify(hwnd, CBN_EDITCHANGE);
    }
}

// Cases that change the list leave the switch by break, so the selection is scrolled into view and
// repainted below. Those that only read, and CB_SHOWDROPDOWN, return directly.
LRESULT ListMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComboData* d = Data(hwnd);
    if (d->simple) return SimpleMessage(hwnd, msg, wParam, lParam);
    ItemList& list = d->list;
    const char* text = reinterpret_cast<const char*>(lParam);
    // Going through a signed type keeps -1 negative, as CB_SETCURSEL uses it to clear the
    // selection.
    int index = static_cast<int>(static_cast<intptr_t>(wParam));
    LRESULT r = CB_ERR;
    switch (msg) {
    case CB_ADDSTRING: r = list.Add(text ? text : ""); break;
    case CB_INSERTSTRING: r = list.Insert(index, text ? text : ""); break;
    case CB_DELETESTRING: r = list.Delete(index); break;
    case CB_RESETCONTENT: list.Reset(); r = 0; break;
    case CB_SETCURSEL: r = list.SetCur(index); break;
    case CB_SELECTSTRING:
        r = list.Find(index, text);
        if (r >= 0) list.SetCur(static_cast<int>(r));
        break;
    case CB_GETCOUNT: return list.Count();
    case CB_GETCURSEL: return list.cur;
    case CB_GETLBTEXT: return list.CopyText(index, lParam);
    case CB_GETLBTEXTLEN: return index >= 0 && index < list.Count() ? static_cast<LRESULT>(list.items[index].size()) : CB_ERR;
    case CB_FINDSTRING: return list.Find(index, text);
    case CB_SHOWDROPDOWN:
        if (wParam)
            Drop(hwnd);
        else
            CloseUp(hwnd);
        return TRUE;
    default: return CB_ERR;
    }
    list.ScrollToCur(VisibleRows(hwnd));
    Refresh(hwnd);
    return r;
}

void Create(HWND hwnd) {
    Window* w = Find(hwnd);
    auto d = std::make_unique<ComboData>();
    d->simple = (w->style & 0x03) == CBS_SIMPLE;
    d->list.sorted = (w->style & CBS_SORT) != 0;
    // Must be read before FitField shrinks the window to its field, since the height for the open
    // list is known nowhere else.
    d->dropHeight = w->rect.bottom - w->rect.top;
    w->style &= ~(WS_BORDER | WS_VSCROLL);
    w->extra = std::move(d);
    // The data must be attached by now, because messages from the new children already reach
    // ComboBoxProc, which needs it.
    if (Data(hwnd)->simple) CreateSimple(hwnd);
}

// The window of a drop-down list is as tall as its field.
void FitField(HWND hwnd) {
    Window* w = Find(hwnd);
    MoveWindow(hwnd, w->rect.left, w->rect.top, w->rect.right - w->rect.left, FieldHeight(hwnd), TRUE);
}

void SetFont(HWND hwnd, WPARAM font, LPARAM redraw) {
    // Stored first, as both layouts below take their heights from it.
    Find(hwnd)->font = HandleFromValue<HFONT>(font);
    if (Data(hwnd)->simple) {
        SendMessage(EditOf(hwnd), WM_SETFONT, font, redraw);
        SendMessage(ListOf(hwnd), WM_SETFONT, font, redraw);
        LayoutSimple(hwnd);
    } else {
        FitField(hwnd);
    }
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (msg == WM_CREATE) {
        Create(hwnd);
        if (!Data(hwnd)->simple) FitField(hwnd);
        return 0;
    }
    ComboData* d = Data(hwnd);
    if (!d) return DefWindowProc(hwnd, msg, wParam, lParam);
    // This relies on the combo box messages having consecutive numbers; those in the range without
    // a case answer CB_ERR.
    if (msg >= CB_GETEDITSEL && msg <= CB_SHOWDROPDOWN) return ListMessage(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: PaintControl(hwnd, Paint); return 0;
    case WM_SETFOCUS:
        if (d->simple) {
            // The outer window of a simple combo does not keep the focus; typing belongs to its
            // edit field.
            SetFocus(EditOf(hwnd));
            return 0;
        }
        Notify(hwnd, CBN_SETFOCUS);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        if (d->simple) return 0;
        CloseUp(hwnd);
        Notify(hwnd, CBN_KILLFOCUS);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: ButtonDown(hwnd, lParam); return 0;
    case WM_LBUTTONUP: ButtonUp(hwnd, lParam); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, lParam); return 0;
    case WM_MOUSEWHEEL: {
        // One notch is 120, so 240 counts as 2 and a part of a notch as 0. An open list scrolls
        // three rows per notch; a closed one moves the selection by one.
        int notches = static_cast<short>(HIWORD(wParam)) / 120;
        if (d->dropped)
            ScrollPopup(hwnd, d->list.top - 3 * notches);
        else if (!d->simple)
            UserSelect(hwnd, d->list.cur - notches);
        return 0;
    }
    case WM_KEYDOWN: KeyDown(hwnd, wParam, false); return 0;
    case WM_SYSKEYDOWN: KeyDown(hwnd, wParam, true); return 0;
    case WM_CHAR: Char(hwnd, wParam); return 0;
    // While open, the combo claims all keys, or a dialog would take Enter and Escape for its own
    // buttons instead of letting them close the list.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (d->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_COMMAND: ChildCommand(hwnd, wParam, lParam); return 0;
    // The children ask this window for their colours, and the question goes on to the combo's own
    // parent.
    case WM_CTLCOLOR: return SendMessage(GetParent(hwnd), msg, wParam, lParam);
    case WM_ENABLE:
        if (d->simple) {
            EnableWindow(EditOf(hwnd), static_cast<BOOL>(wParam));
            EnableWindow(ListOf(hwnd), static_cast<BOOL>(wParam));
        }
        if (!wParam) CloseUp(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT: SetFont(hwnd, wParam, lParam); return 0;
    case WM_GETFONT: return static_cast<LRESULT>(HandleValue(w->font));
    // Restores the surface and frees the capture if the window goes away with its list open.
    case WM_DESTROY: CloseUp(hwnd); return 0;
    default: return ControlDefProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace user
