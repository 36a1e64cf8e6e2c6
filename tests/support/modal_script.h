// Test steps run inside the program's modal loops (dialogs, message boxes) in
// virtual time. The program's own timer never lets the layer go idle, so a
// hidden window's timer takes the next step every period instead: a step can
// look at the dialog that is open, give it input, and let it act before the
// next step. A script that runs out while a dialog is still open fails the
// test and cancels the dialog, so a failing test never waits for ever.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/platform.h"

namespace kvtest {

class ModalScript {
public:
    explicit ModalScript(headless::HeadlessBackend& desk, uint32_t periodMs = 50);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    bool Finished() const { return steps_.empty(); }
    size_t StepsLeft() const { return steps_.size(); }
    int Cancelled() const { return cancelled_; }
    // The dialog took every step and closed by itself.
    void ExpectDone() const;

    // The active window: the dialog or message box that is open.
    static HWND Top() { return GetActiveWindow(); }
    static std::string Title(HWND hwnd);
    static std::string Text(HWND dlg, int id);

    // Input to the active window, as the desktop delivers it.
    void Key(UINT vk, UINT ch = 0, bool alt = false);
    void AltKey(char letter);
    // A left click in the middle of a control, or at a point of it (client
    // coordinates), delivered at the device pixel under it.
    void Click(HWND control);
    void Click(HWND control, int x, int y);
    // The presented pixel (0x00RRGGBB) of a top-level window at a client
    // point; 0xFFFFFFFF outside it.
    uint32_t Pixel(HWND top, int x, int y) const;

private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Tick();
    void Inject(backend::Event e);

    headless::HeadlessBackend& desk_;
    HWND window_ = nullptr;
    std::deque<std::function<void()>> steps_;
    int idleTicks_ = 0;
    int cancelled_ = 0;
};

// The texts of a list or combo box's items, and the selected one ("" for none).
std::vector<std::string> ComboTexts(HWND dlg, int id);
std::string ComboSelection(HWND dlg, int id);
std::vector<std::string> ListTexts(HWND dlg, int id);
std::string ItemText(HWND dlg, int id);

}  // namespace kvtest
