// Windows, messages, timers, input, hooks, menus, dialogs, controls.
#pragma once

#include "platform/types.h"

// Classes
BOOL RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR name, HINSTANCE inst);
uintptr_t GetClassWord(HWND hwnd, int index);
uintptr_t SetClassWord(HWND hwnd, int index, uintptr_t value);

// Windows
HWND CreateWindow(LPCSTR className, LPCSTR title, LONG style, int x, int y, int w, int h, HWND parent,
                  HMENU menuOrId, HINSTANCE inst, void* param);
// Takes the owned top-level windows and the children down too. FALSE for an unknown window or one
// already being destroyed.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// Returns whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsIconic(HWND hwnd);
// Reads the window's own flag, so a child of a hidden parent can still give TRUE.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
// Returns TRUE when the window was disabled before the call, whether or not the call changed
// anything.
BOOL EnableWindow(HWND hwnd, BOOL enable);
// The size is that of the whole window with its frame. A child's x and y count from its parent's
// client area.
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
// Gives screen coordinates, for a child too. For an unknown window rc is left as it was.
void GetWindowRect(HWND hwnd, RECT* rc);
// Left and top are 0, so right and bottom are the width and height.
void GetClientRect(HWND hwnd, RECT* rc);
void ClientToScreen(HWND hwnd, POINT* pt);
void ScreenToClient(HWND hwnd, POINT* pt);
void SetWindowText(HWND hwnd, LPCSTR text);
// Returns 0 and writes nothing without a buffer or with a room of 0 or less. An unknown window
// gives an empty text.
int GetWindowText(HWND hwnd, LPSTR buf, int room);
// For a top-level window this is the owner, which may be null.
HWND GetParent(HWND hwnd);
// Looks at direct children only, and the first with the id wins.
HWND GetDlgItem(HWND dlg, int id);
int GetDlgCtrlID(HWND hwnd);
// An unknown window or index gives 0, which cannot be told from a stored 0.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
int GetSystemMetrics(int index);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetFocus();
HWND SetFocus(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// These negative indexes are the ones GetWindowLong and SetWindowLong handle.
constexpr int GWL_STYLE = -16;
constexpr int GWL_ID = -12;
constexpr int GWL_USERDATA = -21;

// Messages
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Returns before the message is handled. A null hwnd is accepted, but an unknown window gives
// FALSE.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Blocks until there is a message. FALSE means WM_QUIT, which ends the usual while loop.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int code);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Procedure instances (identity on this platform: there are no data segments to bind)
DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE inst);
HOOKPROC MakeProcInstance(HOOKPROC proc, HINSTANCE inst);
void FreeProcInstance(DLGPROC proc);
void FreeProcInstance(HOOKPROC proc);

// Timers
UINT SetTimer(HWND hwnd, UINT id, UINT elapse, void* unused);
// Needs the hwnd and id that were given to SetTimer. FALSE when no such timer runs.
BOOL KillTimer(HWND hwnd, UINT id);

// Hooks: SetWindowsHook returns the hook that was installed before, for DefHookProc.
HOOKPROC SetWindowsHook(int id, HOOKPROC proc);
BOOL UnhookWindowsHook(int id, HOOKPROC proc);
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next);
// Whose input the hooks see: only the program's own windows (an X server
// without XInput 2.2), the X programs only (a Wayland desktop whose input
// devices the user may not read: native Wayland programs' input reaches no
// X program), or every program.
enum { HOOKS_OWN_WINDOWS = 0, HOOKS_X_PROGRAMS = 1, HOOKS_ALL_PROGRAMS = 2 };
UINT GetHookReach();

// Painting
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
void InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rc);
void UpdateWindow(HWND hwnd);

// Input state
short GetKeyState(int vk);

// Menus
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, LPCSTR text);
UINT CheckMenuItem(HMENU menu, UINT id, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int pos);
HMENU GetSubMenu(HMENU menu, int pos);
int GetMenuString(HMENU menu, UINT id, LPSTR buf, int room, UINT flags);
BOOL DrawMenuBar(HWND hwnd);

// Accelerators
int TranslateAccelerator(HWND hwnd, HACCEL accel, const MSG* msg);

// Message boxes, sound, help
int MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style);
BOOL MessageBeep(UINT type);
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

// Dialogs
int DialogBox(HINSTANCE inst, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE inst, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dlg, int result);
BOOL IsDialogMessage(HWND dlg, MSG* msg);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text);
int GetDlgItemText(HWND dlg, int id, LPSTR buf, int room);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
BOOL MapDialogRect(HWND dlg, RECT* rc);

// Dialog procedure results carried to the manager
constexpr LONG DWL_MSGRESULT = 0;

// ---- Control classes, styles, messages, notifications ----------------------
// Buttons
constexpr LONG BS_PUSHBUTTON = 0x00;
// The kind is a number, not a set of flags: 0x03 is an automatic check box, not a default button
// plus a check box. Compare the whole kind instead of testing single bits.
constexpr LONG BS_DEFPUSHBUTTON = 0x01;
constexpr LONG BS_CHECKBOX = 0x02;
constexpr LONG BS_AUTOCHECKBOX = 0x03;
constexpr LONG BS_RADIOBUTTON = 0x04;
constexpr LONG BS_3STATE = 0x05;
constexpr LONG BS_AUTO3STATE = 0x06;
constexpr LONG BS_GROUPBOX = 0x07;
constexpr LONG BS_AUTORADIOBUTTON = 0x09;
constexpr LONG BS_OWNERDRAW = 0x0B;
// A flag added to a kind: BS_CHECKBOX | BS_LEFTTEXT is 0x22.
constexpr LONG BS_LEFTTEXT = 0x20;
// Each control class counts its messages from WM_USER, so the numbers overlap. WM_USER + 1 is
// BM_SETCHECK to a button, EM_SETSEL to an edit, LB_ADDSTRING to a list box and CB_LIMITTEXT to a
// combo box. The class of the receiver decides the meaning.
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
constexpr UINT BM_SETSTATE = WM_USER + 3;
constexpr UINT BM_SETSTYLE = WM_USER + 4;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;

// Owner draw
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODA_SELECT = 2;
constexpr UINT ODA_FOCUS = 4;
// States are bits that combine: selected with the focus is 0x0011.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

// Statics
constexpr LONG SS_LEFT = 0x00;
// Kinds are numbers here too: SS_ICON (0x03) is not SS_CENTER with SS_RIGHT.
constexpr LONG SS_CENTER = 0x01;
constexpr LONG SS_RIGHT = 0x02;
constexpr LONG SS_ICON = 0x03;
constexpr LONG SS_BLACKRECT = 0x04;
constexpr LONG SS_GRAYRECT = 0x05;
constexpr LONG SS_WHITERECT = 0x06;
constexpr LONG SS_BLACKFRAME = 0x07;
constexpr LONG SS_GRAYFRAME = 0x08;
constexpr LONG SS_WHITEFRAME = 0x09;
constexpr LONG SS_SIMPLE = 0x0B;
constexpr LONG SS_LEFTNOWORDWRAP = 0x0C;
// A flag to combine with a kind, unlike the values above.
constexpr LONG SS_NOPREFIX = 0x80;

// Edit
constexpr LONG ES_LEFT = 0x00;
// The same bit as SS_NOPREFIX: a low style bit means something only together with the control's
// class.
constexpr LONG ES_AUTOHSCROLL = 0x80;
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;

// List boxes
constexpr LONG LBS_NOTIFY = 0x0001;
constexpr LONG LBS_SORT = 0x0002;
constexpr LONG LBS_NOREDRAW = 0x0004;
// LBS_NOTIFY | LBS_SORT gives the 0x0003. The rest is WS_BORDER (0x00800000) and WS_VSCROLL
// (0x00200000).
constexpr LONG LBS_STANDARD = 0x00A00003;
constexpr UINT LB_ADDSTRING = WM_USER + 1;
constexpr UINT LB_INSERTSTRING = WM_USER + 2;
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
constexpr UINT LB_SELECTSTRING = WM_USER + 13;
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
constexpr UINT LB_FINDSTRING = WM_USER + 16;
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
// Negative, so it cannot be taken for an index or a count. Keep results in a signed type when
// comparing.
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;
// As a WORD this is 0xFFFE, which does not equal the int -2.
constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// Combo boxes
constexpr LONG CBS_SIMPLE = 0x0001;
constexpr LONG CBS_DROPDOWN = 0x0002;
// Both low bits are set, so testing the CBS_DROPDOWN bit alone also matches a drop-down list.
// Compare the two bits together.
constexpr LONG CBS_DROPDOWNLIST = 0x0003;
constexpr LONG CBS_AUTOHSCROLL = 0x0040;
constexpr LONG CBS_SORT = 0x0100;
constexpr LONG CBS_HASSTRINGS = 0x0200;
constexpr UINT CB_GETEDITSEL = WM_USER + 0;
constexpr UINT CB_LIMITTEXT = WM_USER + 1;
constexpr UINT CB_SETEDITSEL = WM_USER + 2;
constexpr UINT CB_ADDSTRING = WM_USER + 3;
constexpr UINT CB_DELETESTRING = WM_USER + 4;
constexpr UINT CB_GETCOUNT = WM_USER + 6;
constexpr UINT CB_GETCURSEL = WM_USER + 7;
constexpr UINT CB_GETLBTEXT = WM_USER + 8;
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
constexpr UINT CB_INSERTSTRING = WM_USER + 10;
constexpr UINT CB_RESETCONTENT = WM_USER + 11;
constexpr UINT CB_FINDSTRING = WM_USER + 12;
constexpr UINT CB_SELECTSTRING = WM_USER + 13;
constexpr UINT CB_SETCURSEL = WM_USER + 14;
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;
// This is 0xFFFF and not the WORD form of CB_ERRSPACE. The list box's code is 0xFFFE.
constexpr WORD CBN_ERRSPACE = static_cast<WORD>(-1);
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
// The focus codes are 3 and 4 here but 4 and 5 for a list box, so a code can be read only when the
// sending control is known.
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_DROPDOWN = 7;

// Dialog codes (WM_GETDLGCODE)
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
// These are bits of one answer: DLGC_WANTARROWS | DLGC_WANTCHARS is 0x0081.
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;
