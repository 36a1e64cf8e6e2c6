#include "support/modal_script.h"

#include <gtest/gtest.h>

#include <string>

namespace kvtest {

static ModalScript* running = nullptr;
constexpr UINT kScriptTimer = 77;

ModalScript::ModalScript(headless::HeadlessBackend& desk, UINT periodMs) : desk_(desk) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "KvTestScript";
    RegisterClass(&wc);
    hwnd_ = CreateWindow("KvTestScript", "script", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    running = this;
    SetTimer(hwnd_, kScriptTimer, periodMs, nullptr);
}

ModalScript::~ModalScript() {
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps did not run";
    running = nullptr;
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

LRESULT ModalScript::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == kScriptTimer && running) {
        running->Tick();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void ModalScript::Tick() {
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return;
    }
    // Out of steps with a modal loop still open: close it rather than hang.
    const headless::WindowState* active = desk_.Window(static_cast<backend::WindowId>(HandleValue(GetActiveWindow())));
    if (active && active->dialog && ++overrun_ < 20) {
        if (overrun_ == 1) ADD_FAILURE() << "a modal loop still runs after the last step: \"" << Title(GetActiveWindow()) << "\"";
        Key(VK_ESCAPE);
    }
}

void ModalScript::Inject(backend::Event e) {
    e.window = static_cast<backend::WindowId>(HandleValue(GetActiveWindow()));
    desk_.Inject(e);
}

void ModalScript::Key(UINT vk, UINT ch, bool alt) {
    backend::Event e{};
    e.kind = backend::Event::Kind::KeyDown;
    e.vk = vk;
    e.ch = ch;
    e.alt = alt;
    Inject(e);
    e.kind = backend::Event::Kind::KeyUp;
    Inject(e);
}

void ModalScript::Click(HWND ctl, int x, int y) {
    HWND top = GetActiveWindow();
    RECT r;
    GetWindowRect(ctl, &r);
    POINT o{0, 0};
    ClientToScreen(top, &o);
    backend::Event e{};
    e.kind = backend::Event::Kind::ButtonDown;
    e.button = 1;
    e.x = r.left - o.x + x;
    e.y = r.top - o.y + y;
    Inject(e);
    e.kind = backend::Event::Kind::ButtonUp;
    Inject(e);
}

uint32_t ModalScript::Pixel(HWND top, int x, int y) const {
    const headless::WindowState* s = desk_.Window(static_cast<backend::WindowId>(HandleValue(top)));
    if (!s || x < 0 || y < 0 || x >= s->presentedWidth || y >= s->presentedHeight) return 0xFFFFFFFF;
    return s->presented[static_cast<size_t>(y) * s->presentedWidth + x];
}

std::string ModalScript::Title(HWND hwnd) {
    char buf[128] = "";
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

std::string ModalScript::Text(HWND dlg, int id) {
    char buf[128] = "";
    GetDlgItemText(dlg, id, buf, sizeof buf);
    return buf;
}

}  // namespace kvtest
