// StartKestravoln and WinMain: the start-up in its order, and the message loop.
#include <string>

#include "activity/activity_ring.h"
#include "app/commands.h"
#include "common/file_beside_program.h"
#include "app/main_window.h"
#include "app/status_item.h"
#include "schedule/typing_pause.h"
#include "schedule/schedule.h"
#include "settings/settings_file.h"

static void RegisterMainClass() {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WNDPROC;
    wc.hInstance = hInst;
    wc.hIcon = LoadIcon(hInst, MAKEINTRESOURCE(250));
    wc.hCursor = LoadCursor(hInst, "kestravocur");
    wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = "KestravolnMenu";
    wc.lpszClassName = "Kestravoln";
    RegisterClass(&wc);
}

static void AddSystemMenuItems(HWND hwnd) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    AppendMenu(sys, MF_SEPARATOR, 0, nullptr);
    AppendMenu(sys, MF_STRING, IDM_SYSSETTINGS, "&Settings...");
    AppendMenu(sys, MF_STRING, IDM_HELP, "&Help...");
    AppendMenu(sys, MF_STRING, IDM_ABOUT, "&About...");
}

static void ShowMainWindow(HWND hwnd) {
    // With any value other than 0 or 1 the window is created but not shown here.
    if (start == 0) {
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    } else if (start == 1) {
        // The caption is set first, so the minimized window carries it from its first appearance.
        SetWindowText(hwnd, captionText);
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
    }
}

// Another copy holds the lock, or no lock could be taken at all: the
// message says which.
static void TellNotStarting() {
    const std::string& problem = kv::InstanceLockProblem();
    if (problem.empty()) {
        MessageBox(nullptr, "Kestravoln already running.", "Kestravoln", MB_ICONEXCLAMATION);
        return;
    }
    const std::string text =
        "Kestravoln cannot start: it cannot take the lock that keeps a second copy from running (" + problem + ").";
    MessageBox(nullptr, text.c_str(), "Kestravoln", MB_ICONEXCLAMATION);
}

HWND StartKestravoln(HINSTANCE inst, HINSTANCE prevInst, HACCEL* accel) {
    // A path cut short would name a file in another folder: rather than
    // read and write someone else's settings there, the program does not start.
    if (!FileBesideProgram(iniPath, "kestravo.ini")) {
        MessageBox(nullptr, "Kestravoln cannot start: the path of its folder is too long.", "Kestravoln",
                   MB_ICONEXCLAMATION);
        return nullptr;
    }
    if (prevInst) {
        TellNotStarting();
        return nullptr;
    }
    hInst = inst;
    RegisterMainClass();
    FileBesideProgram(helpPath, "kestravo.hlp");
    // At start-up nothing is told: the settings file and the autostart entry
    // fall back silently, and the Settings dialog's OK tells what fails.
    LoadSettings();
    ResetActivityRing();
    Placement p = MainWindowPlacement();
    HWND hwnd = CreateWindow("Kestravoln", "Kestravoln", WS_SYSMENU | WS_MINIMIZEBOX, p.x, p.y, p.width, p.height,
                             nullptr, nullptr, hInst, nullptr);
    AddSystemMenuItems(hwnd);
    ReadTimeFormat();
    activityRing.minuteStartTick = GetTickCount();
    ComputeFirstBreak();
    ShowMainWindow(hwnd);
    CreateStatusItem(hwnd);
    *accel = LoadAccelerators(hInst, "KestravolnAccel");
    UpdateWindow(hwnd);
    return hwnd;
}

int WinMain(HINSTANCE inst, HINSTANCE prevInst, LPSTR, int) {
    HACCEL accel = nullptr;
    if (!StartKestravoln(inst, prevInst, &accel)) return 0;
    MSG msg;
    // GetMessage returns 0 on WM_QUIT, whose wParam becomes the exit code below.
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (!TakeMainLoopMessage(accel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}
