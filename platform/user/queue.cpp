// The message queue: posted messages and the desktop's commands, GetMessage and
// PostMessage, and the wait in the backend when nothing is due.
#include "platform/user/queue.h"

#include <algorithm>
#include <deque>

#include "platform/backend/backend.h"
#include "platform/kernel/layer_state.h"
#include "platform/kernel/profile_cache.h"
#include "platform/user/input.h"
#include "platform/user/painting.h"
#include "platform/user/timers.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user {

static std::deque<MSG> posted;
static std::optional<MSG> desktopCommand;
static bool quitPosted = false;
static int quitCode = 0;
static const kv::StateReset reset([] {
    posted.clear();
    desktopCommand.reset();
    quitPosted = false;
    quitCode = 0;
});

void DropWindowMessages(HWND hwnd) {
    std::erase_if(posted, [&](const MSG& m) { return m.hwnd == hwnd && hwnd != nullptr; });
    if (desktopCommand && hwnd && desktopCommand->hwnd == hwnd) desktopCommand.reset();
}

void Post(const MSG& m) { posted.push_back(m); }
void PostNext(const MSG& m) { posted.push_front(m); }

bool PostDesktopCommand(const MSG& m) {
    if (desktopCommand) return false;
    desktopCommand = m;
    return true;
}

static bool TakePosted(MSG* msg) {
    if (!posted.empty()) {
        *msg = posted.front();
        posted.pop_front();
        return true;
    }
    if (desktopCommand) {
        const MSG m = *desktopCommand;
        desktopCommand.reset();
        // A dialog opened since it came: dropped, as if it came now.
        if (const Window* w = Find(m.hwnd); w && w->enabled) {
            *msg = m;
            return true;
        }
    }
    if (quitPosted) {
        quitPosted = false;
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, GetTickCountNow(), {0, 0}};
        return true;
    }
    return false;
}

// Only the low 32 bits of the clock remain, so the value wraps to 0 after about 49.7 days. Compare
// two of them by unsigned difference.
DWORD GetTickCountNow() { return static_cast<DWORD>(backend::Current().NowMs()); }

bool NextMessage(MSG* msg, std::optional<uint64_t> deadlineMs) {
    backend::Backend& be = backend::Current();
    for (;;) {
        while (auto e = be.Poll()) HandleEvent(*e);
        if (TakePosted(msg)) return true;
        if (TakePaint(msg)) return true;
        uint64_t now = be.NowMs();
        if (TakeDueTimer(now, msg)) return true;
        PresentDamage();
        // While the program waits, its profiles may be edited behind its back.
        profile::ForgetReads();
        if (deadlineMs && now >= *deadlineMs) return false;
        std::optional<uint64_t> wake = NextTimerDue();
        SettleIfQuiet(wake ? std::optional<uint64_t>(*wake > now ? *wake - now : 0) : std::nullopt);
        if (deadlineMs && (!wake || *deadlineMs < *wake)) wake = deadlineMs;
        if (auto e = be.Wait(wake)) HandleEvent(*e);
    }
}

}  // namespace user

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !user::Find(hwnd)) return FALSE;
    user::Post(MSG{hwnd, msg, wParam, lParam, user::GetTickCountNow(), {0, 0}});
    return TRUE;
}

void PostQuitMessage(int code) {
    user::quitPosted = true;
    user::quitCode = code;
}

// The window and range filters are ignored. Without a deadline NextMessage comes back only with a
// message, so msg is filled when its number is read.
BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
    user::NextMessage(msg, std::nullopt);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    user::Window* w = user::Find(hwnd);
    if (!w) return 0;
    return user::Send(*w, msg, wParam, lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
