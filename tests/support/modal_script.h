// Test steps run inside the program's modal loops. A hidden window's timer
// takes the next step every period of virtual time, so a step can look at
// the dialog that is open, give it input, and let it act before the next
// step. A script that runs out while a dialog is still open cancels it, so a
// failing test never waits for ever.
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

    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    bool Finished() const { return steps_.empty(); }
    int Cancelled() const { return cancelled_; }

    // The active window: the dialog or message box that is open.
    static HWND Top() { return GetActiveWindow(); }
    static std::string Title(HWND hwnd);

    // Input as the desktop delivers it.
    void Key(WPARAM vk, char ch = 0);
    void AltKey(char letter);
    void Click(HWND control);

private:
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Tick();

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
