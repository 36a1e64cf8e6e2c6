// What the built-in controls share: notifications, colours, the bevelled
// look and the item lists of list and combo boxes. Not for the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/sys_colors.h"
#include "platform/types.h"
#include "platform/user/window.h"

namespace user {

// Window procedures of the built-in classes.
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// WM_COMMAND to the parent: wParam the id, lParam the control and the code.
void Notify(HWND ctl, WORD code);
// Asks the parent for the colours of a control (WM_CTLCOLOR); the returned
// brush paints its background and the DC holds the text and back colours.
HBRUSH ControlColor(HWND ctl, HDC hdc, WORD type);
// Selects the control's font (WM_SETFONT, else the system font); returns the old one.
HGDIOBJ SelectControlFont(HWND ctl, HDC hdc);
int FontLineHeight(HFONT font);
// Clicks a button as the mouse or the space bar would (dialog mnemonics, arrows).
void ClickButton(HWND button);
bool IsClass(HWND hwnd, const char* lowerName);
// What every control does alike: paint through its own painter; paint no
// background apart, keep its font (WM_SETFONT and WM_GETFONT, redrawing when
// asked), redraw on a new text or when enabled or disabled.
void PaintControl(HWND hwnd, void (*paint)(HWND, HDC));
LRESULT ControlDefProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// List boxes and edits draw their border themselves, sunken inside the window,
// so on WM_CREATE WS_BORDER moves from the style into their data.
struct BorderedData : WindowExtra {
    bool border = false;
};
// Gives the window its data on WM_CREATE; false when hwnd is no window.
bool AttachBordered(HWND hwnd, std::unique_ptr<BorderedData> data);
// A static frame paints only its border: what lies inside belongs to the parent.
bool IsHollowFrame(HWND hwnd);

// The bevelled look, in the system colours.
inline constexpr COLORREF kFaceColor = gdi::SysColor(COLOR_BTNFACE);
inline constexpr COLORREF kShadowColor = gdi::SysColor(COLOR_BTNSHADOW);
inline constexpr COLORREF kLightColor = gdi::SysColor(COLOR_BTNHIGHLIGHT);
inline constexpr COLORREF kInkColor = gdi::SysColor(COLOR_BTNTEXT);
void FillSolid(HDC hdc, const RECT& rc, COLORREF c);
void HLine(HDC hdc, int x0, int x1, int y, COLORREF c);
void VLine(HDC hdc, int x, int y0, int y1, COLORREF c);
// A raised box: white top and left, gray and black bottom and right.
void DrawRaised(HDC hdc, const RECT& rc, bool pressed);
// The two-pixel sunken border of list boxes, edits and combo fields.
void DrawSunken(HDC hdc, const RECT& rc);
// A black triangle pointing up or down, centred in rc.
void DrawArrow(HDC hdc, const RECT& rc, bool up, bool enabled);
// Text drawn as disabled controls show it: gray with a white shadow.
void DrawGrayText(HDC hdc, const char* text, RECT rc, UINT format);
// Draws a small picture given as rows of characters: K black, D dark gray,
// L light gray, W white, '.' left as it is.
void DrawPattern(HDC hdc, int x, int y, const std::vector<const char*>& rows);

// The items of a list box or of a combo box's list.
struct ItemList {
    std::vector<std::string> items;
    int cur = -1;  // selected item, -1 none
    int top = 0;   // first visible item
    bool sorted = false;

    int Add(const std::string& s);
    int Insert(int at, const std::string& s);
    int Delete(int at);
    void Reset();
    int SetCur(int i);
    // The first item after start (wrapping around to it) that begins with text,
    // letter case ignored; start -1 searches from the beginning.
    int Find(int start, const char* text) const;
    int Count() const { return static_cast<int>(items.size()); }
    // Keeps cur within rows visible rows from top.
    void ScrollToCur(int rows);
    void ClampTop(int rows);
    // LB_GETTEXT and friends: copies item i to buf.
    LRESULT CopyText(int i, LPARAM buf) const;
};

// A vertical scroll bar drawn inside a control.
struct VScroll {
    RECT rc{};  // the whole bar
    int pos = 0, max = 0, page = 1;

    enum class Part { None, Up, Down, PageUp, PageDown, Thumb };
    RECT Thumb() const;
    Part HitTest(POINT p) const;
    void Draw(HDC hdc, HBRUSH track) const;
    // The position for a thumb dragged to y.
    int PosForThumb(int y) const;
};

// Draws rows of a list: the selected row highlighted, the focus mark on it.
void DrawListRows(HDC hdc, const RECT& area, const ItemList& list, int rowHeight, bool focused, bool enabled);

}  // namespace user
