// The layer's built-in window classes (the controls and the dialog class),
// found by lower-case name.
#include <array>

#include "platform/user/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window_class.h"

namespace user {

namespace {

WindowClass Make(const char* name, WNDPROCPTR proc, UINT style) {
    WindowClass c;
    c.name = name;
    c.proc = proc;
    c.style = style;
    return c;
}

}  // namespace

// Found by name whenever no registered class has it, so that they need no
// registration and survive a reset of the registered ones.
WindowClass* BuiltinClass(const std::string& lowerName) {
    static std::array<WindowClass, 6> classes = {
        Make("button", ButtonProc, 0),       Make("static", StaticProc, 0),
        Make("listbox", ListBoxProc, CS_DBLCLKS), Make("combobox", ComboBoxProc, 0),
        Make("edit", EditProc, 0),           Make(kDialogClass, DialogWndProc, 0),
    };
    for (WindowClass& c : classes)
        if (c.name == lowerName) return &c;
    return nullptr;
}

}  // namespace user
