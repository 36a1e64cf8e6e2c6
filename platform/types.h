// Basic types, handles, records and constants of the windowing layer.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using BOOL = int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;

#define CALLBACK
#define WINAPI
#define FAR
#define NEAR
#define PASCAL

// BOOL is a plain int, so a true answer need not equal TRUE; test against FALSE instead.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are small integers (at most 16 bits, so that a window handle fits a
// word of lParam) into typed tables, carried in distinct pointer types.
#define KV_DECLARE_HANDLE(name) \
    struct name##__;            \
    using name = name##__*

// Each use makes a struct of its own that is never defined, so passing an HDC where an HWND is
// wanted does not compile.
KV_DECLARE_HANDLE(HWND);
KV_DECLARE_HANDLE(HDC);
KV_DECLARE_HANDLE(HMENU);
KV_DECLARE_HANDLE(HINSTANCE);
KV_DECLARE_HANDLE(HACCEL);
KV_DECLARE_HANDLE(HICON);
KV_DECLARE_HANDLE(HCURSOR);
// Pens, brushes, fonts and bitmaps below are aliases of this one type, so the compiler accepts any
// of them for another.
KV_DECLARE_HANDLE(HGDIOBJ);
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HMODULE = HINSTANCE;

// The pointer carries a number, not an address, and must not be dereferenced. The type cannot be
// deduced and has to be named, as in HandleFromValue<HWND>(v).
template <class H>
inline H HandleFromValue(uintptr_t v) {
    return reinterpret_cast<H>(v);
}
template <class H>
inline uintptr_t HandleValue(H h) {
    return reinterpret_cast<uintptr_t>(h);
}

// The result is unsigned: a coordinate of -1 packed into a word comes back as 65535 unless it is
// cast to a signed 16-bit type.
constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31, so 0x00120034 gives 0x0012; anything above bit 31 is dropped.
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Both halves are widened to DWORD before the shift, since a WORD would promote to signed int and
// a high half of 0x8000 or more would run into its sign bit.
constexpr LONG MAKELONG(WORD lo, WORD hi) {
    return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// The step through DWORD prevents sign extension where LPARAM has 64 bits: MAKELPARAM(0, 0x8000)
// is 0x80000000, not a negative number.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
// Red sits in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211. The 24-bit rows of an Image
// run the other way, blue first.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Resource names: a small integer id or a text.
inline LPCSTR MAKEINTRESOURCE(int id) { return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))); }
// True for values below 0x10000, null included. It relies on real text never lying in the lowest
// 64 KB of the address space.
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// By the Win32 convention right and bottom lie one past the last pixel, so left 10 and right 30
// make a width of 20.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;

// wParam and lParam have pointer size, and what they hold depends on message, so read them only
// after checking it.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// A window procedure. Not WNDPROC: that is the name of the program's own main
// window procedure, which keeps it.
using WNDPROCPTR = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// Dialog procedures answer TRUE, FALSE or, for WM_CTLCOLOR, a brush handle.
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int code, WPARAM, LPARAM);

struct WNDCLASS {
    UINT style;
    WNDPROCPTR lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    // May be an integer id from MAKEINTRESOURCE, so check IS_INTRESOURCE before reading it as
    // text.
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// Sizes come before positions and y before x, so an initializer without field names must follow
// this order, not the usual x, y, cx, cy.
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    // 32 bits wide on every build, so it can carry a number or an index but not a 64-bit pointer.
    DWORD itemData;
};

struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
};

struct BITMAP {
    int bmType;
    // Step from row to row by bmWidthBytes rather than by a size worked out from bmWidth, because
    // rows may be padded.
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

// What a mouse hook receives in lParam.
struct MOUSEHOOKSTRUCT {
    POINT pt;
    HWND hwnd;
    UINT wHitTestCode;
    DWORD dwExtraInfo;
};

// Months count from 1 and weekdays from 0 for Sunday, so a month taken from the C library's tm
// needs 1 added.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// ---- Window messages -------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;  // wParam bits per pixel, lParam the screen's width and height
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
// Each SYS message is its plain counterpart plus 4: 0x0100 becomes 0x0104, and WM_CHAR at 0x0102
// becomes 0x0106.
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MOUSEMOVE = 0x0200;
// For each button, up is down plus 1; for left and right, the double click is down plus 2.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
// Start of the range for private messages; the system messages above all lie below it.
constexpr UINT WM_USER = 0x0400;

// WM_CTLCOLOR control types (high word of lParam).
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;

// WM_ACTIVATE
constexpr WORD WA_INACTIVE = 0;
// Both active codes are nonzero, so test activation against WA_INACTIVE; comparing with WA_ACTIVE
// alone misses activation by a click.
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// Hit-test codes of non-client mouse messages (wParam)
constexpr WPARAM HTSYSMENU = 3;
constexpr WPARAM HTMENU = 5;

// ---- System commands ------------------------------------------------------
constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits are clear in all these commands. Win32 may use them in wParam, so mask before
// comparing: 0xF012 & 0xFFF0 is SC_MOVE.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_RESTORE = 0xF120;

// ---- Window styles --------------------------------------------------------
constexpr LONG WS_OVERLAPPED = 0x00000000;
// The top bit makes this LONG negative, so test it with & and compare with 0 for inequality, not
// with > 0.
constexpr LONG WS_POPUP = static_cast<LONG>(0x80000000u);
constexpr LONG WS_CHILD = 0x40000000;
constexpr LONG WS_MINIMIZE = 0x20000000;
constexpr LONG WS_VISIBLE = 0x10000000;
constexpr LONG WS_DISABLED = 0x08000000;
constexpr LONG WS_CLIPSIBLINGS = 0x04000000;
constexpr LONG WS_CLIPCHILDREN = 0x02000000;
constexpr LONG WS_MAXIMIZE = 0x01000000;
// Equals WS_BORDER | WS_DLGFRAME, so a caption is present only when both bits are set; a nonzero &
// may mean just a border.
constexpr LONG WS_CAPTION = 0x00C00000;
constexpr LONG WS_BORDER = 0x00800000;
constexpr LONG WS_DLGFRAME = 0x00400000;
constexpr LONG WS_VSCROLL = 0x00200000;
constexpr LONG WS_HSCROLL = 0x00100000;
constexpr LONG WS_SYSMENU = 0x00080000;
constexpr LONG WS_THICKFRAME = 0x00040000;
constexpr LONG WS_GROUP = 0x00020000;
constexpr LONG WS_TABSTOP = 0x00010000;
// The same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same as WS_TABSTOP. Whether the window is a
// framed one or a dialog control decides the meaning.
constexpr LONG WS_MINIMIZEBOX = 0x00020000;
constexpr LONG WS_MAXIMIZEBOX = 0x00010000;
// Works out to 0x00CF0000.
constexpr LONG WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr LONG DS_MODALFRAME = 0x00000080;
constexpr LONG DS_SYSMODAL = 0x00000002;
constexpr LONG DS_SETFONT = 0x00000040;

// The lowest int, a marker and no real coordinate, so check for it before doing arithmetic on a
// position or size.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Class styles
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// In Win32, a class without this style gets a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK.
constexpr UINT CS_DBLCLKS = 0x0008;

// Class words
constexpr int GCW_HBRBACKGROUND = -10;
// Negative, so these indexes cannot clash with byte offsets into a class's extra bytes.
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;

// ShowWindow
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// The same value as SW_SHOWNORMAL, so one switch cannot have a case for both.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// System metrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

// ---- Virtual keys -----------------------------------------------------------
constexpr WPARAM VK_LBUTTON = 0x01;
constexpr WPARAM VK_RBUTTON = 0x02;
constexpr WPARAM VK_MBUTTON = 0x04;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
// Key codes are not characters: 0x21 is also '!'. An accelerator therefore needs FVIRTKEY to say
// which of the two its key is.
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_F1 = 0x70;
// Function keys are numbered in a row, so F4 is VK_F1 + 3 and F12 is VK_F1 + 11.
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F12 = 0x7B;
constexpr WPARAM VK_OEM_1 = 0xBA;  // ;:
constexpr WPARAM VK_OEM_PLUS = 0xBB;
constexpr WPARAM VK_OEM_COMMA = 0xBC;
constexpr WPARAM VK_OEM_MINUS = 0xBD;
constexpr WPARAM VK_OEM_PERIOD = 0xBE;
constexpr WPARAM VK_OEM_2 = 0xBF;  // /?
constexpr WPARAM VK_OEM_3 = 0xC0;  // `~
constexpr WPARAM VK_OEM_4 = 0xDB;  // [{
constexpr WPARAM VK_OEM_5 = 0xDC;  // \|
constexpr WPARAM VK_OEM_6 = 0xDD;  // ]}
constexpr WPARAM VK_OEM_7 = 0xDE;  // '"

// ---- Hooks ------------------------------------------------------------------
constexpr int WH_KEYBOARD = 2;
constexpr int WH_MOUSE = 7;
constexpr int HC_ACTION = 0;
constexpr int HC_NOREMOVE = 3;

// ---- Message boxes ----------------------------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
// The icon is one number in bits 4 to 7, not a set of flags: exclamation (0x30) equals hand |
// question. Mask with 0xF0 and compare the whole.
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// ---- Menus -------------------------------------------------------------------
constexpr UINT MF_STRING = 0x0000;
// Zero flags cannot be tested with &; an item is unchecked when MF_CHECKED is absent and enabled
// when neither MF_GRAYED nor MF_DISABLED is set.
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_END = 0x0080;
// Makes the item number a zero-based position; without it the number is a command id.
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_HELP = 0x4000;

// ---- Accelerators ------------------------------------------------------------
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
// Modifiers combine with FVIRTKEY: Ctrl+Shift+F4 has flags 0x01 | 0x04 | 0x08 = 0x0D and the key
// VK_F4.
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// ---- Help ----------------------------------------------------------------------
constexpr UINT HELP_CONTEXT = 0x0001;
// These are plain numbers, not bits: HELP_INDEX equals HELP_CONTEXT | HELP_QUIT, so compare the
// whole value.
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
