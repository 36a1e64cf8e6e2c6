// Laying out and drawing the menu bar and popup menus on a top-level window's
// surface.
#include "platform/user/menu_draw.h"

#include <algorithm>
#include <cctype>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/sys_colors.h"
#include "platform/user/user.h"

namespace user {

namespace {

constexpr COLORREF kFace = gdi::SysColor(COLOR_MENU);
constexpr COLORREF kText = gdi::SysColor(COLOR_MENUTEXT);
constexpr COLORREF kGrayText = gdi::SysColor(COLOR_GRAYTEXT);
constexpr COLORREF kShadow = gdi::SysColor(COLOR_BTNSHADOW);
constexpr COLORREF kLight = gdi::SysColor(COLOR_BTNHIGHLIGHT);
constexpr COLORREF kHighlight = gdi::SysColor(COLOR_HIGHLIGHT);
constexpr COLORREF kHighlightText = gdi::SysColor(COLOR_HIGHLIGHTTEXT);
constexpr int kBarPad = 8;      // each side of a bar item's text
constexpr int kCheckArea = 18;  // left of a popup item's text
constexpr int kArrowArea = 18;  // right of it
constexpr int kSeparator = 8;

// A context for measuring text in the menu font.
class MeasureDc {
public:
    MeasureDc() : hdc_(CreateIC("DISPLAY", nullptr, nullptr, nullptr)) {
        // A stock font needs no deletion, so the destructor only has to delete the context.
        SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
    }
    ~MeasureDc() { DeleteDC(hdc_); }
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    int Width(const std::string& s) const {
        std::string shown;
        for (size_t i = 0; i < s.size(); ++i) {
            // A marker '&' takes no width, and "&&" counts as one ampersand: "&Save" is measured
            // as "Save" and "A&&B" as "A&B". An '&' at the very end is measured as it stands.
            if (s[i] == '&' && i + 1 < s.size()) ++i;
            shown += s[i];
        }
        return LOWORD(GetTextExtent(hdc_, shown.c_str(), static_cast<int>(shown.size())));
    }
    int Height() const {
        TEXTMETRIC tm{};
        GetTextMetrics(hdc_, &tm);
        return tm.tmHeight;
    }

private:
    HDC hdc_;
};

// A surface context clipped to one rectangle, in the menu font.
class SurfaceDc {
public:
    SurfaceDc(Window& top, const RECT& clip) : hdc_(gdi::CreateSurfaceDC(top.surface, POINT{0, 0}, gdi::Region(clip))) {
        SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
        SetBkMode(hdc_, TRANSPARENT);
        AddDamage(top, clip);
    }
    ~SurfaceDc() { gdi::DeleteSurfaceDC(hdc_); }
    SurfaceDc(const SurfaceDc&) = delete;
    SurfaceDc& operator=(const SurfaceDc&) = delete;
    HDC get() const { return hdc_; }

private:
    HDC hdc_;
};

void Fill(HDC hdc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

void Line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
    // The pen has to leave the context before it is deleted, as GDI objects must not be deleted
    // while selected.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void DrawCheck(HDC hdc, int x, int midY, COLORREF c) {
    // Two strokes one row apart make the tick two pixels thick: three pixels down to the right,
    // then six up.
    for (int d = 0; d < 2; ++d) {
        Line(hdc, x, midY + d - 1, x + 3, midY + d + 2, c);
        Line(hdc, x + 3, midY + d + 2, x + 9, midY + d - 4, c);
    }
}

void DrawArrow(HDC hdc, int x, int midY, COLORREF c) {
    // LineTo leaves out the end point, so the columns are 7, 5, 3 and 1 pixels high and form a
    // triangle pointing right.
    for (int i = 0; i < 4; ++i) Line(hdc, x + i, midY - 3 + i, x + i, midY + 4 - i, c);
}

COLORREF TextColor(const MenuItem& it, bool selected) {
    // Graying goes before selection: a disabled item keeps its gray text even on the highlight.
    if (it.flags & (MF_GRAYED | MF_DISABLED)) return kGrayText;
    return selected ? kHighlightText : kText;
}

}  // namespace

MenuText SplitMenuText(const std::string& text) {
    // A leading backspace only marks a right-aligned bar item and is not shown. The first tab
    // splits the rest: "\bHelp\tF1" gives "Help" and "F1".
    std::string t = (!text.empty() && text[0] == '\b') ? text.substr(1) : text;
    size_t tab = t.find('\t');
    if (tab == std::string::npos) return MenuText{t, {}};
    return MenuText{t.substr(0, tab), t.substr(tab + 1)};
}

char Mnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        // Skips the second half of "&&", which would otherwise pass for a marker: "A && E&xit"
        // yields 'x'.
        ++i;
    }
    return 0;
}

// Grayed items are found too, since only separators are ruled out; the caller can ask Choosable
// before acting on the result.
int FindMnemonic(const Menu& menu, char ch) {
    char want = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (size_t i = 0; i < menu.items.size(); ++i)
        if (Selectable(menu.items[i]) && Mnemonic(menu.items[i].text) == want) return static_cast<int>(i);
    return -1;
}

// The highlight may rest on a grayed item, but not on a separator; Choosable asks in addition that
// the item can be carried out.
bool Selectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }
bool Choosable(const MenuItem& item) { return Selectable(item) && !(item.flags & (MF_GRAYED | MF_DISABLED)); }

std::vector<RECT> LayoutBar(const Menu& menu, int surfaceWidth) {
    MeasureDc m;
    int height = GetSystemMetrics(SM_CYMENU) - 1;  // the last row is the bar's bottom line
    std::vector<RECT> rects(menu.items.size());
    // Index of the first item marked as help, by flag or by backspace. It and the items after it
    // are placed from the right edge; without one, the index equals the item count and the second
    // loop does nothing.
    size_t help = menu.items.size();
    for (size_t i = 0; i < menu.items.size(); ++i)
        if ((menu.items[i].flags & MF_HELP) || menu.items[i].text.starts_with('\b')) {
            help = i;
            break;
        }
    int x = 2;
    for (size_t i = 0; i < help; ++i) {
        int w = m.Width(SplitMenuText(menu.items[i].text).label) + 2 * kBarPad;
        rects[i] = RECT{x, 0, x + w, height};
        x += w;
    }
    int right = surfaceWidth - 2;
    // Compares before it decrements, so the unsigned index stops at help without wrapping: with 5
    // items and help at 3 it visits 4, then 3.
    for (size_t i = menu.items.size(); i-- > help;) {
        int w = m.Width(SplitMenuText(menu.items[i].text).label) + 2 * kBarPad;
        // Help items never start left of the end of the ordinary ones. With a right limit of 198
        // and a width of 50 the item spans 148 to 198; if the others end at 170 it spans 170 to
        // 220 and runs off the surface.
        rects[i] = RECT{std::max(right - w, x), 0, std::max(right, x + w), height};
        right = rects[i].left;
    }
    return rects;
}

// An index that matches no item, such as -1, draws the bar without a highlight.
void DrawBar(Window& top, int selected) {
    Menu* menu = FindMenu(top.menu);
    int barH = FrameOf(top).menuBar;
    if (!menu || barH == 0 || top.surface.pixels.empty()) return;
    RECT bar{0, 0, top.surface.width, barH};
    SurfaceDc dc(top, bar);
    Fill(dc.get(), bar, kFace);
    // The line takes the bar's last row, which LayoutBar leaves out of the item rectangles so that
    // a highlight does not cover it.
    Line(dc.get(), 0, barH - 1, bar.right, barH - 1, kText);
    std::vector<RECT> rects = LayoutBar(*menu, top.surface.width);
    for (size_t i = 0; i < rects.size(); ++i) {
        const MenuItem& it = menu->items[i];
        bool sel = static_cast<int>(i) == selected;
        if (sel) Fill(dc.get(), rects[i], kHighlight);
        SetTextColor(dc.get(), TextColor(it, sel));
        std::string label = SplitMenuText(it.text).label;
        RECT tr = rects[i];
        DrawText(dc.get(), label.c_str(), static_cast<int>(label.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

PopupLayout LayoutPopup(const Menu& menu) {
    MeasureDc m;
    int itemH = m.Height() + 4;
    int labelW = 0, rightW = 0;
    for (const MenuItem& it : menu.items) {
        MenuText t = SplitMenuText(it.text);
        labelW = std::max(labelW, m.Width(t.label));
        if (!t.right.empty()) rightW = std::max(rightW, m.Width(t.right));
    }
    // The widest label and the widest right-hand text set the columns for all items. Widths of 60
    // and 40 give 18 + 60 + 16 + 40 + 18 = 152; without right-hand texts the gap goes as well,
    // leaving 96.
    int inner = kCheckArea + labelW + (rightW ? kBarPad * 2 + rightW : 0) + kArrowArea;
    PopupLayout l;
    int y = 2;
    for (const MenuItem& it : menu.items) {
        int h = (it.flags & MF_SEPARATOR) ? kSeparator : itemH;
        l.items.push_back(RECT{2, y, 2 + inner, y + h});
        y += h;
    }
    // Adds the two-pixel border on each side that the item rectangles already start behind.
    l.size = SIZE{inner + 4, y + 2};
    return l;
}

// The layout must come from this same menu in its present state, because its rectangles are looked
// up by item index.
void DrawPopup(Window& top, const Menu& menu, const PopupLayout& l, POINT o, int selected) {
    if (top.surface.pixels.empty()) return;
    RECT frame{o.x, o.y, o.x + l.size.cx, o.y + l.size.cy};
    SurfaceDc dc(top, frame);
    HDC hdc = dc.get();
    Fill(hdc, frame, kFace);
    HBRUSH black = GetStockObject(BLACK_BRUSH);
    FrameRect(hdc, &frame, black);
    Line(hdc, frame.left + 1, frame.top + 1, frame.right - 2, frame.top + 1, kLight);
    Line(hdc, frame.left + 1, frame.top + 1, frame.left + 1, frame.bottom - 2, kLight);
    Line(hdc, frame.left + 1, frame.bottom - 2, frame.right - 2, frame.bottom - 2, kShadow);
    Line(hdc, frame.right - 2, frame.top + 1, frame.right - 2, frame.bottom - 1, kShadow);
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& it = menu.items[i];
        RECT r = l.items[i];
        OffsetRect(&r, o.x, o.y);
        if (it.flags & MF_SEPARATOR) {
            // A separator 8 high has its middle 4 below the top; a dark row just above it and a
            // light one on it look like a groove.
            int mid = (r.top + r.bottom) / 2;
            Line(hdc, r.left + 1, mid - 1, r.right - 1, mid - 1, kShadow);
            Line(hdc, r.left + 1, mid, r.right - 1, mid, kLight);
            continue;
        }
        bool sel = static_cast<int>(i) == selected;
        if (sel) Fill(hdc, r, kHighlight);
        COLORREF ink = TextColor(it, sel);
        SetTextColor(hdc, ink);
        int mid = (r.top + r.bottom) / 2;
        if (it.flags & MF_CHECKED) DrawCheck(hdc, r.left + 4, mid, ink);
        if (it.flags & MF_POPUP) DrawArrow(hdc, r.right - 10, mid, ink);
        MenuText t = SplitMenuText(it.text);
        // Label and right-hand text share this rectangle, one aligned left and the other right, so
        // the right-hand texts of all items end at the same edge.
        RECT tr{r.left + kCheckArea, r.top, r.right - kArrowArea, r.bottom};
        DrawText(hdc, t.label.c_str(), static_cast<int>(t.label.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!t.right.empty())
            DrawText(hdc, t.right.c_str(), static_cast<int>(t.right.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
}

}  // namespace user
