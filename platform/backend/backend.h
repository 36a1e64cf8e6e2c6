// The one seam between the layer and a display: a headless one for tests and
// an X11 one for the desktop. The layer calls it only from its single thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace backend {

// Identifies a top-level window towards the backend (the layer's HWND value).
using WindowId = uint32_t;

enum class ShowState { Hidden, Normal, Minimized };

// 0x00RRGGBB pixels, rows top-down.
struct PixelView {
    const uint32_t* pixels;
    int width;
    int height;
    int stride;  // in pixels
};

// A top-level window for the backend to create.
struct WindowDesc {
    WindowId id;
    std::string title;
    RECT frame;      // outer rectangle on the screen, frame and caption included
    RECT client;     // client area (menu bar included) on the screen
    bool resizable;  // false: fixed size
    bool dialog;     // a dialog or message box, transient for owner
    WindowId owner;  // 0: none
    bool minimizeBox = false;
    bool maximizeBox = false;
    bool caption = true;  // false: no title bar (a pop-up without WS_CAPTION)
};

struct Event {
    enum class Kind {
        None,
        KeyDown,      // vk, ch (the character typed, 0 if none), repeat, alt
        KeyUp,        // vk, alt
        ButtonDown,   // button 1 left, 2 middle, 3 right; x, y in window client area
        ButtonUp,
        Wheel,        // delta: +1 up, -1 down
        Motion,       // x, y
        Close,        // the desktop asks the window to close
        Iconified,    // the desktop minimized the window
        Restored,     // the desktop restored the window
        FocusIn,
        FocusOut,
        Expose,       // the window's surface must be presented again
        GlobalKey,    // a key anywhere on the desktop: vk, up
        GlobalButton, // a button anywhere on the desktop: button, up
        Command,      // a status item's menu entry, click or a notice's action: command
        ScreenChanged,  // the screen has a new size (ScreenSize)
    };
    Kind kind = Kind::None;
    WindowId window = 0;
    UINT vk = 0;
    UINT ch = 0;
    bool repeat = false;
    bool alt = false;
    bool shift = false;
    bool control = false;
    bool up = false;
    int button = 0;
    int x = 0;
    int y = 0;
    int delta = 0;
    UINT command = 0;
};

// Whose keys and clicks the global input events report.
enum class InputReach { OwnWindows, XPrograms, AllPrograms };

// The program's entry in the desktop's status area.
struct StatusMenuEntry {
    UINT command = 0;  // 0 with an empty label: a separator
    std::string label;  // '&' marks the mnemonic
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    bool operator==(const StatusMenuEntry&) const = default;
};

// A picture drawn for one size: 0xAARRGGBB, rows top-down.
struct IconPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const IconPicture&) const = default;
};

struct StatusItem {
    WindowId window = 0;  // commands go to it
    std::string title;
    std::string tooltip;      // the tooltip's heading
    std::string tooltipText;  // and its text
    std::string iconName;     // the installed icon's name in the desktop's icon theme; empty: none
    std::vector<IconPicture> icons;  // the same picture at the sizes hosts draw
    std::vector<StatusMenuEntry> menu;
    UINT activateCommand = 0;  // a click on the item
};

// A desktop notification; actions reach the window as commands.
struct Notice {
    WindowId window = 0;
    std::string summary;
    std::string body;
    std::vector<std::pair<UINT, std::string>> actions;
    std::string iconName;      // as StatusItem's
    std::string desktopEntry;  // the program's desktop entry, without ".desktop"
};

class Backend {
public:
    virtual ~Backend() = default;

    // Clock: milliseconds since an arbitrary start, standing still while the
    // machine is suspended; the wall clock in milliseconds since 1970 (UTC),
    // which may be set at any time; the milliseconds spent suspended.
    virtual uint64_t NowMs() = 0;
    virtual int64_t WallMs() = 0;
    virtual uint64_t SuspendedMs() = 0;

    // Blocks until an event arrives or deadlineMs (on NowMs's clock) passes.
    // Returns the event, or nullopt at the deadline. nullopt deadline: wait
    // for an event as long as it takes.
    virtual std::optional<Event> Wait(std::optional<uint64_t> deadlineMs) = 0;
    // An event already waiting, without blocking.
    virtual std::optional<Event> Poll() = 0;

    // Everything at this seam is in device pixels: the screen, window
    // rectangles, event positions, surfaces, icons and cursors.
    virtual SIZE ScreenSize() = 0;
    // Device pixels per logical pixel of the layer: 1, 2 or 3.
    virtual int Scale() { return 1; }

    virtual void CreateWindow(const WindowDesc& desc) = 0;
    virtual void DestroyWindow(WindowId id) = 0;
    virtual void SetTitle(WindowId id, const std::string& title) = 0;
    virtual void SetShowState(WindowId id, ShowState state, bool activate) = 0;
    virtual void MoveWindow(WindowId id, const RECT& frame, const RECT& client) = 0;
    virtual void Activate(WindowId id) = 0;
    // The icon shown for the window (taskbar, iconified, window switcher),
    // 32-bit pixels with alpha: the window's own first, then larger sizes
    // of the program's picture for desktops that show large icons.
    virtual void SetIcon(WindowId id, std::span<const PixelView> sizes) = 0;
    // Pointer shape over the window; an empty view restores the default.
    virtual void SetCursor(WindowId id, PixelView shape, const uint8_t* mask, POINT hotSpot) = 0;
    // Shows the given part of the window's client surface.
    virtual void Present(WindowId id, PixelView surface, const RECT& damage) = 0;
    // The surface of a minimized window may be dropped; it is repainted on restore.

    virtual void Beep() = 0;
    virtual void SuspendScreenSaver(bool suspend) = 0;
    // System-wide key and button events wanted (Event::Kind::GlobalKey/GlobalButton).
    virtual void WatchGlobalInput(bool watch) = 0;
    // Whose input those events are.
    virtual InputReach GlobalInputReach() = 0;
    // What the desktop knows of the user's idle time beyond those events, in
    // milliseconds on NowMs's clock; nullopt where it cannot tell.
    // Since any input, pointer motion too (an X server's idle counter):
    virtual std::optional<uint64_t> InputIdleMs() = 0;
    // What a compositor's idle notices prove, for input it does not name
    // (keys, for all the layer knows):
    virtual std::optional<uint64_t> CompositorIdleMs() = 0;
    // The idle times the layer compares with: a source that tells only when
    // idle time crosses a mark (a compositor's idle notices) watches these.
    virtual void WatchIdle(std::span<const uint64_t> thresholdsMs) = 0;

    // The status item shown (or updated); where the desktop has no status
    // area this does nothing.
    virtual void ShowStatusItem(const StatusItem& item) = 0;
    // Whether an item shown now can be seen, now or once a status area comes
    // up (which is given the item then): false where there is no way to one.
    virtual bool StatusAreaReachable() = 0;
    // A notice shown under the given id (a second one with the same id
    // replaces it) and withdrawn.
    virtual void ShowNotice(uint32_t id, const Notice& notice) = 0;
    virtual void WithdrawNotice(uint32_t id) = 0;
    // Whether a notification server has answered, so a notice can be seen.
    virtual bool NoticesHeard() = 0;
    // Whether the active window belongs to another program and is fullscreen.
    virtual bool OtherWindowFullscreen() = 0;
};

// The backend in use. The layer's main() installs the desktop one; tests
// install the headless one before the first call into the layer.
Backend& Current();
void Install(std::unique_ptr<Backend> backend);
bool Installed();
// The installed backend's scale, 1 without one.
int Scale();
// The scale for a desktop: GDK_SCALE when it is set (a whole number), else
// the X resources' Xft.dpi (144 and above gives 2, 240 and above 3), else 1.
int ChooseScale(const char* gdkScale, int xftDpi);

}  // namespace backend
