// Drives modal dialogs in the headless backend: each time the layer waits
// for input, the next step of a script runs (clicks, keys, checks).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/kernel/resources.h"
#include "platform/platform.h"
#include "platform/user/dialog.h"

struct Command {
    int id;
    int code;
    bool operator==(const Command&) const = default;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The script: one step per wait of the layer.
    void Then(std::function<void()> step) { steps.push_back(std::move(step)); }
    int Run(const res::DialogTemplate& t, DLGPROC proc);

    // Input, in client coordinates of a control of the active dialog.
    void Click(HWND ctl, int x, int y);
    void Press(HWND ctl, int x, int y);
    void Release(HWND ctl, int x, int y);
    void Key(WPARAM vk, char ch = 0, bool alt = false);
    // The layer reads the shift state as keys arrive: press and release it in
    // steps of their own around the key.
    void Shift(bool down);
    // A pixel of the dialog's presented surface at a point of a control.
    uint32_t Pixel(HWND ctl, int x, int y);

    headless::HeadlessBackend* be = nullptr;
    HWND owner = nullptr;
    HWND dlg = nullptr;  // the dialog being run, from its WM_INITDIALOG
    std::deque<std::function<void()>> steps;

private:
    void Mouse(HWND ctl, int x, int y, bool up);
};

// What the dialog procedures of the tests record.
extern std::vector<Command> commands;
extern HWND currentDialog;
// Records clicks and selection changes and ends the dialog on IDOK and IDCANCEL.
BOOL RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

res::DialogItem Item(const char* cls, const char* text, int id, int x, int y, int cx, int cy, LONG style);
