// The layer's window records. Not for the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/handle_table.h"
#include "platform/types.h"

namespace user {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROCPTR proc = nullptr;
    HINSTANCE inst = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;  // empty: none
    uintptr_t menuId = 0;  // a menu named by integer id
};

// What a built-in class (a control, a dialog) keeps per window; dropped with
// the window.
struct WindowExtra {
    virtual ~WindowExtra() = default;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROCPTR proc = nullptr;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows owned by another
    LONG style = 0;
    int id = 0;
    HINSTANCE inst = nullptr;
    RECT rect{};  // the window rectangle: in the parent's client coordinates, or on the screen
    std::string text;
    bool visible = false;
    bool enabled = true;
    bool iconic = false;
    bool destroying = false;
    HMENU menu = nullptr;
    HMENU sysMenu = nullptr;
    LONG userData = 0;
    std::vector<HWND> children;  // in creation (z) order
    HFONT font = nullptr;        // WM_SETFONT of controls and dialogs
    std::unique_ptr<WindowExtra> extra;

    gdi::Region invalid;  // client coordinates
    bool erase = false;
    bool inPaint = false;

    // Top-level windows only: the pixels of the menu bar and client area.
    gdi::Surface surface;
    gdi::Region damage;  // surface coordinates, not yet presented
    bool backendCreated = false;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

kv::HandleTable<Window>& Windows();
Window* Find(HWND hwnd);
// The built-in state of a window of a built-in class, or nullptr.
template <class T>
T* ExtraOf(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? dynamic_cast<T*>(w->extra.get()) : nullptr;
}
// The top-level window that holds hwnd (itself for a top-level window).
Window* TopLevel(HWND hwnd);
// Where client (0, 0) of the window lies on its top-level window's surface.
POINT SurfaceOrigin(const Window& w);
// The client rectangle in client coordinates.
RECT ClientRect(const Window& w);
// Non-client sizes of a window: frame and caption (top-level) and menu bar.
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;  // the frame
    int caption = 0;                               // below the top frame
    int menuBar = 0;                               // below the caption, part of the surface
};
Frame FrameOf(const Window& w);
// The window's client area on the screen (menu bar excluded).
std::vector<HWND> TopLevelWindows();
// Every window that is shown and whose ancestors are shown.
bool ReallyVisible(const Window& w);

// Creates the desktop's window for a top-level window.
void EnsureBackendWindow(Window& w);
// Shows an icon for a top-level window on the desktop (taskbar, iconified).
void ShowIconOnDesktop(uint32_t windowId, HICON icon);
// The pointer's shape over a top-level window.
void ShowCursorOnDesktop(uint32_t windowId, HCURSOR cursor);
// The icon's 0xAARRGGBB pixels at the screen's scale, transparent where its
// mask is set.
bool IconPixels(HICON icon, std::vector<uint32_t>& argb, int& width, int& height);
// The same at the icon's own size, for pictures drawn for the size they are shown at.
bool IconPixelsAsDrawn(HICON icon, std::vector<uint32_t>& argb, int& width, int& height);

// Painting bookkeeping
void InvalidateWhole(Window& w, bool erase, bool children);
void PresentDamage();
void MarkDamaged(Window& top, const RECT& surfaceRect);
// Said after a window's invalid region grew or a window may have come into
// view (shown, restored).
void NotePaintDue();
// The one way a rectangle joins a top-level window's damage, so that a loop
// turn knows whether any window has some.
void AddDamage(Window& top, const RECT& surfaceRect);

// The window procedure of a window, through the layer's notification of
// activation and focus.
LRESULT Send(Window& w, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace user
