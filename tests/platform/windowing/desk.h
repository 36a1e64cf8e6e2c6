// A headless desktop with one recording window class, scripted input and a
// look at the presented pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class Desk : public ::testing::Test {
protected:
    // Static because a window procedure is a plain function without an object. One list serves all
    // the tests of the program, so SetUp empties it.
    static inline std::vector<Seen> seen;
    static inline LRESULT (*answer)(HWND, UINT, WPARAM, LPARAM) = nullptr;

    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        seen.push_back(Seen{h, m, w, l});
        // Zero counts as "not handled" and falls through to DefWindowProc, so a test cannot use
        // answer to reply zero and hold back the default.
        if (answer)
            if (LRESULT r = answer(h, m, w, l)) return r;
        return DefWindowProc(h, m, w, l);
    }

    void SetUp() override {
        be = &headless::Install(640, 480);
        seen.clear();
        answer = nullptr;
        // A menu that never closes would wait for input for ever: Escape it,
        // and count how often that was needed.
        be->onIdle = [this] {
            if (snap) {
                // Moved out and cleared before the call, so that it runs once and s() may set a
                // new snap for the next wait. A moved-from std::function has no specified content,
                // hence the explicit null.
                auto s = std::move(snap);
                snap = nullptr;
                s();
                // One Escape leaves one menu level, so three also get out of nested popups.
                for (int i = 0; i < 3; ++i) Key(VK_ESCAPE);
                return;
            }
            // Ends a test that keeps waiting in spite of Escape: after 20 tries the 21st idle call
            // aborts the process, which would otherwise hang.
            if (++stuck > 20) std::abort();
            Key(VK_ESCAPE);
        };
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = "Desk";
        RegisterClass(&wc);
    }

    HWND Top(HMENU menu = nullptr, LONG style = WS_SYSMENU | WS_MINIMIZEBOX) {
        HWND h = CreateWindow("Desk", "Desk", style, 103, 44, 434, 392, nullptr, menu, nullptr, nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        // Lets the messages of showing run, then drops them, so the test starts with an empty
        // list. This also discards what earlier windows have recorded.
        headless::RunFor(1);
        seen.clear();
        return h;
    }
    // r is in the parent's client coordinates; the id travels in the menu argument, as child
    // windows have no menu.
    HWND Child(HWND parent, int id, RECT r) {
        return CreateWindow("Desk", "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                            HandleFromValue<HMENU>(id), nullptr, nullptr);
    }

public:
    static backend::WindowId Id(HWND h) { return static_cast<backend::WindowId>(HandleValue(h)); }

    void Key(WPARAM vk, char ch = 0, bool alt = false, bool shift = false) {
        // The cast to unsigned char keeps characters from 0x80 up positive where char is signed.
        be->InjectKey(0, static_cast<UINT>(vk), static_cast<unsigned char>(ch), alt, shift);
    }
    void Alt(bool down) {
        backend::Event e{};
        e.kind = down ? backend::Event::Kind::KeyDown : backend::Event::Kind::KeyUp;
        e.vk = VK_MENU;
        e.alt = down;
        be->Inject(e);
    }
    void AltKey(char ch) {
        Alt(true);
        // A lower-case letter goes out as its upper-case virtual key with the character as typed:
        // 'c' sends key 'C' and character 'c'. Other characters serve as both.
        Key(static_cast<WPARAM>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch), ch, true);
        Alt(false);
    }
    void Mouse(HWND top, backend::Event::Kind kind, int x, int y) {
        backend::Event e{};
        e.kind = kind;
        e.window = Id(top);
        e.button = 1;
        e.x = x;
        e.y = y;
        be->Inject(e);
    }
    // A press and release at a point of the top-level window's surface.
    void Click(HWND top, int x, int y) {
        Mouse(top, backend::Event::Kind::ButtonDown, x, y);
        Mouse(top, backend::Event::Kind::ButtonUp, x, y);
    }

protected:
    std::vector<Seen> Of(UINT msg) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.msg == msg) out.push_back(s);
        return out;
    }
    std::vector<WPARAM> Commands(UINT msg = WM_COMMAND) const {
        std::vector<WPARAM> out;
        for (const Seen& s : Of(msg)) out.push_back(s.wParam);
        return out;
    }

    // The window must still exist: a destroyed one has no record to refer to.
    const headless::WindowState& Shown(HWND h) const { return *be->Window(Id(h)); }
    static uint32_t Pixel(const headless::WindowState& s, int x, int y) {
        // Rows follow each other without padding: at a width of 434, point (3, 2) is index 2 * 434
        // + 3 = 871. The point must lie within the presented surface.
        return s.presented[static_cast<size_t>(y) * s.presentedWidth + x];
    }

    headless::HeadlessBackend* be = nullptr;
    int stuck = 0;
    // Called once when the layer next waits for input (a menu left open).
    std::function<void()> snap;
};
