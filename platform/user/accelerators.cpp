// Accelerator tables and TranslateAccelerator: a key with its shift state
// matched against a table and sent as WM_COMMAND.
#include "platform/user/accelerators.h"

#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/menu_track.h"
#include "platform/user/user.h"

namespace user {

struct AcceleratorTable {
    std::vector<res::Accelerator> entries;
};

static kv::HandleTable<AcceleratorTable>& Tables() {
    static kv::HandleTable<AcceleratorTable> table;
    return table;
}
static const kv::StateReset reset([] { Tables() = kv::HandleTable<AcceleratorTable>(); });

HACCEL CreateAcceleratorTable(std::span<const res::Accelerator> entries) {
    auto t = std::make_unique<AcceleratorTable>();
    t->entries.assign(entries.begin(), entries.end());
    return HandleFromValue<HACCEL>(Tables().Add(std::move(t)));
}

static bool Down(WPARAM vk) { return GetKeyState(static_cast<int>(vk)) < 0; }

// Character entries match the character produced (WM_CHAR, or WM_SYSCHAR
// with Alt); virtual-key entries match the key and every modifier.
static bool Matches(const res::Accelerator& a, const MSG& m) {
    // Bit 29 of lParam is the context code, 1 while Alt is held.
    bool alt = (static_cast<DWORD>(m.lParam) >> 29) & 1;
    if (a.flags & FVIRTKEY) {
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
        // Modifiers must agree both ways: an entry for Ctrl+S does not fire on Ctrl+Shift+S.
        return a.key == m.wParam && ((a.flags & FALT) != 0) == alt && ((a.flags & FSHIFT) != 0) == Down(VK_SHIFT) &&
               ((a.flags & FCONTROL) != 0) == Down(VK_CONTROL);
    }
    if (m.message != WM_CHAR && m.message != WM_SYSCHAR) return false;
    return a.key == m.wParam && ((a.flags & FALT) != 0) == alt;
}

}  // namespace user

int TranslateAccelerator(HWND hwnd, HACCEL accel, const MSG* msg) {
    user::AcceleratorTable* t = user::Tables().Get(accel);
    if (!t || !msg || !IsWindow(hwnd) || !IsWindowEnabled(hwnd)) return 0;
    for (const res::Accelerator& a : t->entries) {
        if (!user::Matches(a, *msg)) continue;
        user::CancelAltTap();
        // The handler may change the table, so the loop is left right after the send.
        SendMessage(hwnd, WM_COMMAND, a.command, 0);
        return 1;
    }
    return 0;
}
