// The dialog test fixture: the script of steps run from inside the modal loop,
// and the input it sends.
#include "harness.h"

std::vector<Command> commands;
HWND currentDialog = nullptr;

static LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

BOOL RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // TRUE lets the dialog give the focus to its first tab stop.
    case WM_INITDIALOG: currentDialog = hwnd; return TRUE;
    case WM_COMMAND:
        // Clicks and selection changes; focus notifications are left out.
        if (HIWORD(static_cast<uintptr_t>(lParam)) <= 2) commands.push_back({static_cast<int>(wParam), HIWORD(static_cast<uintptr_t>(lParam))});
        // IDOK gives 11 and IDCANCEL 12, so a result equal to the bare id did not come from here.
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(hwnd, static_cast<int>(wParam) + 10);
        return TRUE;
    default: return FALSE;
    }
}

res::DialogItem Item(const char* cls, const char* text, int id, int x, int y, int cx, int cy, LONG style) {
    return res::DialogItem{cls, text, id, x, y, cx, cy, style | WS_CHILD | WS_VISIBLE};
}

void DialogTest::SetUp() {
    be = &headless::Install(800, 600);
    commands.clear();
    currentDialog = nullptr;
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "Owner";
    wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
    RegisterClass(&wc);
    owner = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 520, nullptr, nullptr,
                         nullptr, nullptr);
    // The callback holds this, so TearDown has to remove it before the fixture is destroyed.
    be->onIdle = [this] {
        // Refreshed before each step, so steps can use dlg although it was null when they were
        // queued.
        dlg = currentDialog;
        if (steps.empty()) {
            ADD_FAILURE() << "the dialog still runs after the last step";
            // Nothing else would close the dialog now; the quit message breaks its loop so that
            // the test fails instead of hanging.
            PostQuitMessage(0);
            return;
        }
        // Taken off the queue before it runs, so a step that itself waits for input gets the next
        // step and not the same one again.
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
    };
}

void DialogTest::TearDown() {
    be->onIdle = nullptr;
    // Steps are left over when the dialog closes earlier than the script expects.
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps did not run";
}

int DialogTest::Run(const res::DialogTemplate& t, DLGPROC proc) {
    return user::DialogBoxIndirectParam(nullptr, t, owner, proc, 0);
}

void DialogTest::Mouse(HWND ctl, int x, int y, bool up) {
    HWND top = currentDialog;
    RECT r;
    GetWindowRect(ctl, &r);
    POINT o{0, 0};
    ClientToScreen(top, &o);
    backend::Event e;
    e.kind = up ? backend::Event::Kind::ButtonUp : backend::Event::Kind::ButtonDown;
    e.window = static_cast<backend::WindowId>(HandleValue(top));
    e.button = 1;
    // Events are addressed to the dialog, so the control's screen corner is made relative to the
    // dialog's client origin. A corner at 120, an origin at 100 and an x of 3 give 23.
    e.x = r.left - o.x + x;
    e.y = r.top - o.y + y;
    be->Inject(e);
}

void DialogTest::Press(HWND ctl, int x, int y) { Mouse(ctl, x, y, false); }
void DialogTest::Release(HWND ctl, int x, int y) { Mouse(ctl, x, y, true); }
void DialogTest::Click(HWND ctl, int x, int y) {
    Press(ctl, x, y);
    Release(ctl, x, y);
}

void DialogTest::Key(WPARAM vk, char ch, bool alt) {
    be->InjectKey(static_cast<backend::WindowId>(HandleValue(currentDialog)), static_cast<UINT>(vk),
                  static_cast<unsigned char>(ch), alt);
}

void DialogTest::Shift(bool down) {
    backend::Event e;
    e.window = static_cast<backend::WindowId>(HandleValue(currentDialog));
    e.kind = down ? backend::Event::Kind::KeyDown : backend::Event::Kind::KeyUp;
    e.vk = VK_SHIFT;
    be->Inject(e);
}

// Reads what was last presented, not what is merely drawn. Without a window, or for a point off
// the surface, the result is 0xFFFFFFFF, which no 0x00RRGGBB colour equals.
uint32_t DialogTest::Pixel(HWND ctl, int x, int y) {
    const headless::WindowState* s = be->Window(static_cast<backend::WindowId>(HandleValue(currentDialog)));
    RECT r;
    GetWindowRect(ctl, &r);
    POINT o{0, 0};
    ClientToScreen(currentDialog, &o);
    int sx = r.left - o.x + x, sy = r.top - o.y + y;
    if (!s || sx < 0 || sy < 0 || sx >= s->presentedWidth || sy >= s->presentedHeight) return 0xFFFFFFFF;
    return s->presented[static_cast<size_t>(sy) * s->presentedWidth + sx];
}
