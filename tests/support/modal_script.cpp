// Driving dialogs and message boxes from inside their modal loops: the steps,
// the input, and what the dialog shows.
#include "support/modal_script.h"

#include <gtest/gtest.h>

#include "app/main_window.h"

namespace kvtest {

namespace {

// Proc is static and finds its script here, so keep one ModalScript alive at a time.
ModalScript* running = nullptr;
constexpr UINT kStepTimer = 77;
// The 41st idle tick is the first that can cancel: with a period of 50 ms, 2050 ms after the last
// step began its tick.
constexpr int kGraceTicks = 40;  // after the last step, before an open dialog is cancelled

}  // namespace

ModalScript::ModalScript(headless::HeadlessBackend& desk, uint32_t periodMs) : desk_(desk) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "KvModalScript";
    RegisterClass(&wc);
    window_ = CreateWindow("KvModalScript", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    running = this;
    SetTimer(window_, kStepTimer, periodMs, nullptr);
}

// The checks are EXPECT, not ASSERT, so the timer and window are still removed when they fail.
ModalScript::~ModalScript() {
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps did not run";
    EXPECT_EQ(cancelled_, 0) << "the script had to cancel a dialog left open";
    KillTimer(window_, kStepTimer);
    DestroyWindow(window_);
    running = nullptr;
}

LRESULT ModalScript::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == kStepTimer && running) {
        running->Tick();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A step is taken off the queue before it runs: it may open a nested modal
// loop in which the following steps run.
void ModalScript::Tick() {
    if (!steps_.empty()) {
        idleTicks_ = 0;
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return;
    }
    HWND top = Top();
    // The count also grows while the main window is active, so a dialog that opens after more than
    // 40 idle ticks is cancelled at the next tick.
    if (++idleTicks_ > kGraceTicks && top && top != hwndMain && top != window_) {
        ++cancelled_;
        idleTicks_ = 0;
        // Posted rather than sent, so the dialog handles it from its own loop after this tick
        // returns. The cleared count gives it another 40 ticks before a second cancel.
        PostMessage(top, WM_COMMAND, IDCANCEL, 0);
    }
}

void ModalScript::ExpectDone() const {
    EXPECT_TRUE(Finished()) << "the dialog closed before the script ended";
    EXPECT_EQ(Cancelled(), 0) << "the script had to cancel a dialog left open";
}

std::string ModalScript::Title(HWND hwnd) {
    char text[128] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

std::string ModalScript::Text(HWND dlg, int id) { return ItemText(dlg, id); }

void ModalScript::Inject(backend::Event e) {
    e.window = static_cast<backend::WindowId>(HandleValue(GetActiveWindow()));
    desk_.Inject(e);
}

void ModalScript::Key(UINT vk, UINT ch, bool alt) {
    desk_.InjectKey(static_cast<backend::WindowId>(HandleValue(GetActiveWindow())), vk, ch, alt);
}

// Sends Alt down, letter down, letter up, Alt up. The one event is reused, so alt stays set until
// the last of the four.
void ModalScript::AltKey(char letter) {
    backend::Event e{};
    e.kind = backend::Event::Kind::KeyDown;
    e.vk = VK_MENU;
    e.alt = true;
    Inject(e);
    // Virtual key codes of letters are the upper-case ones: 'f' gives vk 'F' while ch stays 'f'.
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    e.vk = static_cast<UINT>(upper);
    e.ch = static_cast<unsigned char>(letter);
    Inject(e);
    e.kind = backend::Event::Kind::KeyUp;
    Inject(e);
    e.vk = VK_MENU;
    e.ch = 0;
    e.alt = false;
    Inject(e);
}

void ModalScript::Click(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    Click(control, static_cast<int>(r.right - r.left) / 2, static_cast<int>(r.bottom - r.top) / 2);
}

// A press and release at a point of a control of its top-level window.
void ModalScript::Click(HWND control, int x, int y) {
    HWND top = control;
    while (GetWindowLong(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);  // a dialog's parent is its owner
    RECT r;
    GetWindowRect(control, &r);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    backend::Event e{};
    e.kind = backend::Event::Kind::ButtonDown;
    e.window = static_cast<backend::WindowId>(HandleValue(top));
    e.button = 1;
    // Windows are measured in logical pixels, events in device pixels from the top window's client
    // origin. A control 30 to the right of it, clicked at x 5 with scale 2, gives 70.
    const int scale = backend::Scale();
    e.x = (static_cast<int>(r.left - origin.x) + x) * scale;
    e.y = (static_cast<int>(r.top - origin.y) + y) * scale;
    desk_.Inject(e);
    e.kind = backend::Event::Kind::ButtonUp;
    desk_.Inject(e);
}

uint32_t ModalScript::Pixel(HWND top, int x, int y) const {
    const headless::WindowState* s = desk_.Window(static_cast<backend::WindowId>(HandleValue(top)));
    if (!s || x < 0 || y < 0 || x >= s->presentedWidth || y >= s->presentedHeight) return 0xFFFFFFFF;
    return s->presented[static_cast<size_t>(y) * s->presentedWidth + x];
}

// The text messages carry no buffer size, so an item must fit in 63 characters and its terminator.
// A negative count, the error result, gives an empty list.
static std::vector<std::string> Items(HWND dlg, int id, UINT countMsg, UINT textMsg) {
    std::vector<std::string> out;
    const LRESULT n = SendDlgItemMessage(dlg, id, countMsg, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[64] = "";
        SendDlgItemMessage(dlg, id, textMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

std::vector<std::string> ComboTexts(HWND dlg, int id) { return Items(dlg, id, CB_GETCOUNT, CB_GETLBTEXT); }

std::vector<std::string> ListTexts(HWND dlg, int id) { return Items(dlg, id, LB_GETCOUNT, LB_GETTEXT); }

std::string ComboSelection(HWND dlg, int id) {
    const LRESULT item = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
    if (item < 0) return "";
    char text[64] = "";
    SendDlgItemMessage(dlg, id, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
}

std::string ItemText(HWND dlg, int id) {
    char text[128] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

}  // namespace kvtest
