// WNDPROC, the main window: its creation and layout, painting, system commands,
// timers and destruction.
#include "app/main_window.h"

#include "activity/activity_ring.h"
#include "app/commands.h"
#include "app/status_item.h"
#include "exercises/modules.h"
#include "exercises/player.h"
#include "exercises/user_modules.h"
#include "schedule/schedule.h"
#include "schedule/typing_pause.h"
#include "settings/settings_file.h"
#include "ui/draw3d.h"

HMENU hMenuMain = nullptr;
char helpPath[kPathRoom] = "";
HBRUSH hbrControl = nullptr;
HWND hwndButtons[8] = {};
int16_t iconAnimId = 250;
static const kv::StateReset reset(hMenuMain, helpPath, hbrControl, hwndButtons, iconAnimId);

// Two thirds of the screen's width and about three quarters of its height, centred. On a 1200 by
// 900 screen with dialog frames of 4, the width is 8 + 800 = 808 at x 196, and the height 681 + 26
// = 707 at y 96.
Placement MainWindowPlacement() {
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    Placement p;
    p.width = 2 * GetSystemMetrics(SM_CXDLGFRAME) + (2 * cxScreen) / 3;
    p.x = (cxScreen - p.width) / 2;
    p.height = (3 * (cyScreen + 2 * GetSystemMetrics(SM_CYDLGFRAME))) / 4 + 26;
    p.y = (cyScreen - p.height) / 2;
    return p;
}

static void InstallHooks() {
    previousKeyboardHook = SetWindowsHook(WH_KEYBOARD, MakeProcInstance(KEYBOARDFUNC, hInst));
    previousMouseHook = SetWindowsHook(WH_MOUSE, MakeProcInstance(MOUSEFUNC, hInst));
    // Where the desktop tells idle time only at marks, the typing pause is one.
    SetUserIdleThreshold(IDLE_KEYS, kTypingPauseMs);
}

// The height and average width of the fixed font lay out the status line and buttons.
static void MeasureFixedFont(int* th, int* acw) {
    // An information context is enough to measure a font without drawing. The system font is
    // selected back in before the context is deleted.
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    SelectObject(ic, GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(ic, &tm);
    SelectObject(ic, GetStockObject(SYSTEM_FONT));
    DeleteDC(ic);
    *th = tm.tmHeight;
    *acw = tm.tmAveCharWidth;
}

// Button i of the seven along the bottom edge of a client area R wide and B high.
static RECT PlayerButtonRect(int i, int R, int B, int th) {
    const int w = R / 8, b = (7 * th) / 4;
    const int x = (R - 7 * w) / 2 + (i - 1) * w, y = B - b - 4;
    return RECT{x, y, x + w, y + b + 4};
}

static void CreatePlayerButtons(HWND hwnd, int R, int B, int th) {
    for (int i = 1; i <= 7; ++i) {
        const RECT r = PlayerButtonRect(i, R, B, th);
        const auto id = static_cast<uintptr_t>(IDM_TOSTART - 1 + i);
        hwndButtons[i] = CreateWindow("button", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r.left, r.top,
                                      r.right - r.left, r.bottom - r.top, hwnd, HandleFromValue<HMENU>(id), hInst,
                                      nullptr);
    }
}

static void ComputeLayout(int R, int th, int acw) {
    // The picture keeps a fixed 240 by 269 area at the right, and the text takes the remaining
    // width. The status box is centred below them: with R 800, th 16 and acw 8 it spans x 370 to
    // 434 and y 287 to 306.
    rcPicture = RECT{R - 243, 4, R - 3, 273};
    rcPictureFrame = RECT{R - 246, 3, R - 3, 274};
    rcText = RECT{5, 4, R - 253, 273};
    rcTextFrame = RECT{3, 3, R - 251, 274};
    rcStatus.left = (R - 7 * acw) / 2 - 2;
    rcStatus.top = (42 - th) / 2 + 274;
    rcStatus.right = rcStatus.left + 8 * acw;
    rcStatus.bottom = rcStatus.top + th + 3;
}

// A screen of another size: the window is placed and laid out for it, as
// at its creation. A minimized window waits for its next restore.
static bool layoutWaits = false;
static const kv::StateReset resetLayout(layoutWaits);

static void OnCreate(HWND hwnd, const CREATESTRUCT* cs) {
    hwndMain = hwnd;
    hInst = cs->hInstance;
    playerInputHeld = 0;
    layoutWaits = false;
    hMenuMain = GetMenu(hwnd);
    CheckMenuItem(hMenuMain, static_cast<UINT>(IconText), MF_CHECKED);
    InstallHooks();
    int th = 0, acw = 0;
    MeasureFixedFont(&th, &acw);
    RECT client;
    GetClientRect(hwnd, &client);
    CreatePlayerButtons(hwnd, client.right, client.bottom, th);
    ComputeLayout(client.right, th, acw);
    hbrControl = CreateSolidBrush(kLightGray);
    SetClassWord(hwnd, GCW_HBRBACKGROUND, HandleValue(CreateSolidBrush(kLightGray)));
    SendMessage(hwnd, WM_COMMAND, IDM_RESET, 0);
    // What the settings load found wrong before the window was there.
    PostModuleProblems();
    if (start != 0) StartTimerOrWarn(hwnd, IDT_ICONANIM, 100);
}

static void LayOutForScreen(HWND hwnd) {
    layoutWaits = false;
    const Placement p = MainWindowPlacement();
    MoveWindow(hwnd, p.x, p.y, p.width, p.height, TRUE);
    int th = 0, acw = 0;
    MeasureFixedFont(&th, &acw);
    RECT client;
    GetClientRect(hwnd, &client);
    for (int i = 1; i <= 7; ++i) {
        const RECT r = PlayerButtonRect(i, client.right, client.bottom, th);
        MoveWindow(hwndButtons[i], r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    ComputeLayout(client.right, th, acw);
}

static void OnDisplayChange(HWND hwnd) {
    if (IsIconic(hwnd) || !IsWindowVisible(hwnd))
        layoutWaits = true;
    else
        LayOutForScreen(hwnd);
}

static void OnDestroy(HWND hwnd) {
    UnhookWindowsHook(WH_KEYBOARD, KEYBOARDFUNC);
    UnhookWindowsHook(WH_MOUSE, MOUSEFUNC);
    DeleteObject(hbrControl);
    DeleteObject(HandleFromValue<HBRUSH>(GetClassWord(hwnd, GCW_HBRBACKGROUND)));
    KillTimer(hwnd, IDT_PLAYER);
    ReleaseExerciseModule();
    PostQuitMessage(0);
}

static void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    PrepareGrayBackground(hdc);
    // Without a loaded module only the background is prepared, but BeginPaint and EndPaint still
    // run so that the invalid area is cleared.
    if (currentModule) {
        PaintPlayerFrame(hdc);
        Draw3DFrame(hdc, rcTextFrame.left, rcTextFrame.top, rcTextFrame.right, rcTextFrame.bottom, FRAME_SUNKEN, 1);
        Draw3DFrame(hdc, rcPictureFrame.left, rcPictureFrame.top, rcPictureFrame.right + 1, rcPictureFrame.bottom,
                    FRAME_SUNKEN, 1);
        Draw3DFrame(hdc, rcStatus.left - 1, rcStatus.top - 1, rcStatus.right + 1, rcStatus.bottom + 2, FRAME_SUNKEN, 1);
    }
    EndPaint(hwnd, &ps);
}

static LRESULT OnCtlColor(HWND hwnd, HDC hdc) {
    SetBkColor(hdc, kLightGray);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWFRAME));
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The brush is unrealized before its origin is set, so that the new origin takes effect and
    // the fill lines up with the window's client area. The brush stays owned by hbrControl.
    UnrealizeObject(hbrControl);
    SetBrushOrg(hdc, origin.x, origin.y);
    return static_cast<LRESULT>(HandleValue(hbrControl));
}

// Every minimize, by the user, Snooze or Cancel, computes the next break and
// puts the player back before the first exercise.
static void OnMinimize(HWND hwnd) {
    ReleasePlayerInput(hwnd);
    ComputeNextBreak();
    SetWindowText(hwnd, captionText);
    SendMessage(hwnd, WM_COMMAND, IDM_CANCEL, kMinimizeMarker);
}

static LRESULT OnSysCommand(HWND hwnd, WPARAM cmd, LPARAM lParam) {
    switch (cmd) {
    case IDM_SYSSETTINGS:
    case IDM_HELP:
    case IDM_ABOUT: SendMessage(hwnd, WM_COMMAND, cmd, 0); break;
    case SC_MINIMIZE: OnMinimize(hwnd); break;
    case SC_RESTORE:
        if (layoutWaits) LayOutForScreen(hwnd);
        SetWindowText(hwnd, captionText);
        WithdrawBreakNotice();
        HoldPlayerInput(hwnd);
        break;
    case SC_SCREENSAVE: return 1;
    default: break;
    }
    const LRESULT result = DefWindowProc(hwnd, WM_SYSCOMMAND, cmd, lParam);
    if (cmd == SC_MINIMIZE || cmd == SC_RESTORE) UpdateStatusTooltip(hwnd);
    return result;
}

// Icons 250 to 256 in turn while minimized, once after start-up.
static void AnimateIcon(HWND hwnd) {
    // While the window is open the timer keeps running but no icon is used up.
    if (!IsIconic(hwnd)) return;
    SetClassWord(hwnd, GCW_HICON, HandleValue(LoadIcon(hInst, MAKEINTRESOURCE(iconAnimId))));
    // The id is raised after icon 256 has been shown, reaching 257 and ending the timer. At 100 ms
    // each, the seven icons take about 0.7 seconds.
    if (++iconAnimId >= 257) KillTimer(hwnd, IDT_ICONANIM);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void OnTimer(HWND hwnd, WPARAM id) {
    if (id == IDT_PLAYER) {
        PlayerTick(hwnd);
        UpdateStatusTooltip(hwnd);
    }
    if (id == IDT_ICONANIM) AnimateIcon(hwnd);
    if (id == IDT_TYPING) OnTypingTimer(hwnd);
}

LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: OnCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_DESTROY: OnDestroy(hwnd); return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case WM_CTLCOLOR: return OnCtlColor(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_DRAWITEM:
        DrawPlayerButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_COMMAND:
        if (OnCommand(hwnd, LOWORD(wParam), lParam)) return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SYSCOMMAND: return OnSysCommand(hwnd, wParam, lParam);
    case WM_TIMER: OnTimer(hwnd, wParam); return 0;
    case WM_DISPLAYCHANGE: OnDisplayChange(hwnd); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
