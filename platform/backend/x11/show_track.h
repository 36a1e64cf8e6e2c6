// The show state of one window as one machine: what the layer asks, what the
// window manager says (WM_STATE, _NET_WM_STATE, map and focus) and the
// deadlines of unanswered requests go in; the requests to carry out come
// out. Plain logic without Xlib; show_state.cpp carries the actions out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend/backend.h"

namespace x11 {

enum class DesktopShow { Unknown, Normal, Minimized };

// How long a window manager may take to carry out a request before the
// backend takes it as refused.
inline constexpr uint64_t kAnswerMs = 2500;
// How long after an iconic start a window manager's showing of the window
// is taken as its ignoring the hint, not as the user's restore.
inline constexpr uint64_t kIconicStartMs = 2000;

// What the window manager offers all windows.
struct WindowManager {
    bool running = false;
    // From its supported list: a desktop without minimize (a tiling
    // compositor) never shows an iconic window as an icon.
    bool offersMinimize = true;
    bool refusedIconify = false;  // it left an iconify unanswered
    // Seen to keep a minimized window unmapped, as ICCCM has it: a minimize
    // then comes as the unmap, and a window on the screen needs no watch on
    // its properties (whose every caption write the window manager would
    // answer with a visible name of its own). Mutter with XWayland keeps
    // minimized windows mapped and is never seen so.
    bool unmapsIconic = false;
    bool Minimizes() const { return running && offersMinimize && !refusedIconify; }
};

// Whether a window manager's _NET_SUPPORTED list offers minimize: one that
// speaks EWMH names the minimize action or at least the allowed actions;
// one without the list at all is an ICCCM one, which iconifies.
bool OffersMinimize(bool hasSupportedList, bool listsMinimizeAction, bool listsAllowedActions);

// The window manager's word on the window, read from its properties.
struct DesktopWord {
    DesktopShow show = DesktopShow::Unknown;
    bool focused = false;  // _NET_WM_STATE_FOCUSED
};

// The requests to carry out, in order.
enum class Act : uint8_t {
    DropPicture,  // the client-side image and the background picture are freed
    AboveOn,
    AboveOff,
    DemandAttentionOn,
    DemandAttentionOff,
    IconicHint,  // WM_HINTS initial state
    NormalHint,
    UserTimeZero,  // _NET_WM_USER_TIME 0: not to be focused when mapped
    Withdraw,
    WriteStates,  // _NET_WM_STATE as StatesAtMap says, for a window no window manager has
    Map,
    MapRaised,  // with the window's last picture as its background
    Raise,
    Iconify,
    Activate,  // _NET_WM_USER_TIME the server's time now, and raised
    AskFocus,  // _NET_ACTIVE_WINDOW with that time
    WatchOn,   // PropertyChangeMask selected
    WatchOff,
    ReportIconified,
    ReportRestored,
};
using ShowActions = std::vector<Act>;

struct ShowTrack {
    bool dialog = false;
    // What the layer believes; a change the desktop makes on its own is
    // reported, one the layer asked for is not echoed back.
    backend::ShowState shown = backend::ShowState::Hidden;
    // A state the layer asked for that the window manager has not confirmed
    // yet: until it does, its reports answer older requests.
    std::optional<backend::ShowState> asked;
    uint64_t askedAtMs = 0;
    bool iconifySent = false;
    // A window mapped to start iconic: some window managers take the hint
    // at first and show the window a moment later all the same.
    uint64_t iconicStartUntilMs = 0;
    bool withdrawn = false;  // hidden in place of a minimize the desktop lacks
    // A window to show is mapped once its picture is drawn, so that the
    // compositor's first frame of it is that picture; one the window manager
    // had, once it has let go of it (ICCCM's rule for reusing a window).
    bool awaitingPicture = false;
    bool awaitingRelease = false;
    std::optional<bool> pendingMap;  // a map held back, with activation or not
    bool mapped = false;   // as the server last told
    bool managed = false;  // the window manager has given it a WM_STATE
    bool watching = false;
    // Since it was heard minimized while unmapped, by no withdraw of ours.
    std::optional<uint64_t> iconicUnmappedAtMs;
    bool focused = false;
    std::optional<uint64_t> focusAskedAtMs;
    bool above = false;
    bool demandsAttention = false;
};

// A new window's track. A dialog without an owner is an alert from a
// program with no window of its own on the screen (a second copy's "already
// running"): it stays above the others, a break among them.
ShowTrack TrackFor(const backend::WindowDesc& desc);

enum class NetState { kModal, kAbove, kDemandsAttention, kHidden };
// The _NET_WM_STATE a window is mapped with, since no window manager has
// it then: hidden when it is to start iconic.
std::vector<NetState> StatesAtMap(const ShowTrack& t);

// The layer shows, minimizes or hides the window.
ShowActions Show(ShowTrack& t, backend::ShowState state, bool activate, const WindowManager& wm, uint64_t nowMs);
// The layer brings the window forward.
ShowActions Activate(ShowTrack& t, const WindowManager& wm, uint64_t nowMs);
// The window's picture is drawn, or the layer has nothing left to draw:
// a window waiting for it is mapped now.
ShowActions Pictured(ShowTrack& t, const WindowManager& wm, uint64_t nowMs);
// The window manager's word, on a change of its properties or of the map
// state (mapped given only then).
ShowActions Hear(ShowTrack& t, const DesktopWord& word, std::optional<bool> mapped, WindowManager& wm,
                 uint64_t nowMs);
ShowActions Focus(ShowTrack& t, bool in);
// When the next deadline of the window falls, if any.
std::optional<uint64_t> Deadline(const ShowTrack& t);
// At a deadline, with a fresh look at the window manager's word: a request
// still unanswered counts as refused.
ShowActions PassDeadline(ShowTrack& t, const DesktopWord& fresh, WindowManager& wm, uint64_t nowMs);

}  // namespace x11
