// Registered window classes, looked up before the layer's built-in ones.
#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "platform/kernel/layer_state.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

namespace user {

static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

static std::map<std::string, std::unique_ptr<WindowClass>>& Classes() {
    static std::map<std::string, std::unique_ptr<WindowClass>> classes;
    return classes;
}

// Clearing frees the records, so a Window's cls pointer to one of them must not be used
// afterwards.
static const kv::StateReset reset([] { Classes().clear(); });

WindowClass* FindClass(const char* name) {
    if (!name) return nullptr;
    std::string key = Lower(name);
    auto it = Classes().find(key);
    return it == Classes().end() ? BuiltinClass(key) : it->second.get();
}

bool RemoveClass(const char* name) { return Classes().erase(Lower(name)) > 0; }

WindowClass* AddClass(const WindowClass& wc) {
    std::string key = Lower(wc.name);
    // Only the map is checked, so a built-in class's name can be registered; FindClass then finds
    // the registered one.
    if (Classes().count(key)) return nullptr;
    auto& slot = Classes()[key];
    slot = std::make_unique<WindowClass>(wc);
    return slot.get();
}

}  // namespace user

BOOL RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return FALSE;
    user::WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.inst = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    if (wc->lpszMenuName) {
        // An integer id is no readable string and must not be copied as text.
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c.menuId = reinterpret_cast<uintptr_t>(wc->lpszMenuName);
        else
            c.menuName = wc->lpszMenuName;
    }
    return user::AddClass(c) ? TRUE : FALSE;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
    user::WindowClass* c = user::FindClass(name);
    if (!c) return FALSE;
    bool used = false;
    user::Windows().ForEach([&](uint32_t, const user::Window& w) { used |= (w.cls == c); });
    if (used) return FALSE;
    // A built-in class can get this far, but it is not in the map, so the answer is FALSE.
    return user::RemoveClass(name) ? TRUE : FALSE;
}

uintptr_t GetClassWord(HWND hwnd, int index) {
    user::Window* w = user::Find(hwnd);
    if (!w || !w->cls) return 0;
    switch (index) {
    case GCW_HBRBACKGROUND: return HandleValue(w->cls->background);
    case GCW_HICON: return HandleValue(w->cls->icon);
    case GCW_HCURSOR: return HandleValue(w->cls->cursor);
    default: return 0;
    }
}

uintptr_t SetClassWord(HWND hwnd, int index, uintptr_t value) {
    user::Window* w = user::Find(hwnd);
    if (!w || !w->cls) return 0;
    uintptr_t old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND: w->cls->background = HandleFromValue<HBRUSH>(value); break;
    case GCW_HICON:
        w->cls->icon = HandleFromValue<HICON>(value);
        user::ClassIconChanged(*w->cls);
        break;
    case GCW_HCURSOR: w->cls->cursor = HandleFromValue<HCURSOR>(value); break;
    default: return 0;
    }
    return old;
}
