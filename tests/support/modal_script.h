// Drives the program's modal loops (dialogs, message boxes) in virtual time:
// the program's own timer never lets the layer go idle, so a hidden window's
// timer runs the next step of a script every period instead.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"

namespace kvtest {

class ModalScript {
public:
    explicit ModalScript(headless::HeadlessBackend& desk, UINT periodMs = 100);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    size_t StepsLeft() const { return steps_.size(); }

    // Input to the active window, as the desktop would send it.
    void Key(UINT vk, UINT ch = 0, bool alt = false);
    // A left click at a point of a control, in its client coordinates.
    void Click(HWND ctl, int x, int y);
    // The presented pixel (0x00RRGGBB) of a top-level window at a client point;
    // 0xFFFFFFFF outside it.
    uint32_t Pixel(HWND top, int x, int y) const;
    // The window's title.
    static std::string Title(HWND hwnd);
    static std::string Text(HWND dlg, int id);

private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Tick();
    void Inject(backend::Event e);

    headless::HeadlessBackend& desk_;
    HWND hwnd_ = nullptr;
    std::deque<std::function<void()>> steps_;
    int overrun_ = 0;
};

}  // namespace kvtest
