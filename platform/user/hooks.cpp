// The keyboard and mouse hook chains, and whether the desktop's keys and
// buttons elsewhere are watched.
#include "platform/user/hooks.h"

#include <algorithm>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/layer_state.h"
#include "platform/user/idle.h"
#include "platform/user/user.h"

namespace user {

// Each chain holds the installed procedures, newest first.
static std::vector<HOOKPROC> keyboardChain;
static std::vector<HOOKPROC> mouseChain;
static const kv::StateReset reset([] {
    keyboardChain.clear();
    mouseChain.clear();
});

static std::vector<HOOKPROC>* Chain(int id) {
    if (id == WH_KEYBOARD) return &keyboardChain;
    if (id == WH_MOUSE) return &mouseChain;
    return nullptr;
}

void UpdateGlobalWatch() {
    backend::Current().WatchGlobalInput(!keyboardChain.empty() || !mouseChain.empty() || WatchesIdle());
}

void CallKeyboardHooks(WPARAM vk, LPARAM keyData) {
    // Only the newest procedure is called here; older ones run if it hands the event on.
    if (!keyboardChain.empty()) keyboardChain.front()(HC_ACTION, vk, keyData);
}

void CallMouseHooks(UINT message, const MOUSEHOOKSTRUCT& data) {
    if (!mouseChain.empty()) mouseChain.front()(HC_ACTION, message, reinterpret_cast<LPARAM>(&data));
}

}  // namespace user

HOOKPROC SetWindowsHook(int id, HOOKPROC proc) {
    std::vector<HOOKPROC>* chain = user::Chain(id);
    if (!chain || !proc) return nullptr;
    HOOKPROC previous = chain->empty() ? nullptr : chain->front();
    chain->insert(chain->begin(), proc);
    user::UpdateGlobalWatch();
    return previous;
}

BOOL UnhookWindowsHook(int id, HOOKPROC proc) {
    std::vector<HOOKPROC>* chain = user::Chain(id);
    if (!chain) return FALSE;
    auto it = std::find(chain->begin(), chain->end(), proc);
    if (it == chain->end()) return FALSE;
    chain->erase(it);
    user::UpdateGlobalWatch();
    return TRUE;
}

UINT GetHookReach() {
    switch (backend::Current().GlobalInputReach()) {
    case backend::InputReach::OwnWindows: return HOOKS_OWN_WINDOWS;
    case backend::InputReach::XPrograms: return HOOKS_X_PROGRAMS;
    case backend::InputReach::AllPrograms: break;
    }
    return HOOKS_ALL_PROGRAMS;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next) {
    if (!next || !*next) return 0;
    // A next hook that has been removed meanwhile is skipped, not called.
    for (int id : {WH_KEYBOARD, WH_MOUSE}) {
        // The caller gives no hook id, so both chains are searched for the procedure.
        std::vector<HOOKPROC>* chain = user::Chain(id);
        if (std::find(chain->begin(), chain->end(), *next) != chain->end()) return (*next)(code, wParam, lParam);
    }
    return 0;
}

// The procedure itself serves as the instance, so FreeProcInstance has nothing to release.
DLGPROC MakeProcInstance(DLGPROC proc, HINSTANCE) { return proc; }
HOOKPROC MakeProcInstance(HOOKPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(DLGPROC) {}
void FreeProcInstance(HOOKPROC) {}
