// Interning the window-manager atoms the backend uses, all in one round trip.
#include "platform/backend/x11/atoms.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "platform/kernel/program_name.h"

namespace x11 {

void Atoms::Load(Display* dpy) {
    // Our own property, for asking the server its time, is named after the program.
    std::string serverTimeName = "_";
    serverTimeName += kv::ProgramName();
    serverTimeName += "_SERVER_TIME";
    std::transform(serverTimeName.begin(), serverTimeName.end(), serverTimeName.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    // One round trip for all of them.
    char* names[] = {
        const_cast<char*>("WM_PROTOCOLS"),
        const_cast<char*>("WM_DELETE_WINDOW"),
        const_cast<char*>("WM_STATE"),
        const_cast<char*>("UTF8_STRING"),
        const_cast<char*>("_NET_WM_NAME"),
        const_cast<char*>("_NET_WM_ICON_NAME"),
        const_cast<char*>("_NET_WM_ICON"),
        const_cast<char*>("_NET_WM_STATE"),
        const_cast<char*>("_NET_WM_STATE_MODAL"),
        const_cast<char*>("_NET_WM_STATE_HIDDEN"),
        const_cast<char*>("_NET_WM_STATE_ABOVE"),
        const_cast<char*>("_NET_WM_STATE_DEMANDS_ATTENTION"),
        const_cast<char*>("_NET_WM_STATE_FOCUSED"),
        const_cast<char*>("_NET_WM_STATE_FULLSCREEN"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE_DIALOG"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE_NORMAL"),
        const_cast<char*>("_NET_WM_USER_TIME"),
        const_cast<char*>("_NET_ACTIVE_WINDOW"),
        const_cast<char*>("_NET_SUPPORTING_WM_CHECK"),
        const_cast<char*>("_NET_SUPPORTED"),
        const_cast<char*>("_NET_WM_ACTION_MINIMIZE"),
        const_cast<char*>("_NET_WM_ALLOWED_ACTIONS"),
        const_cast<char*>("_NET_WM_PID"),
        const_cast<char*>("_MOTIF_WM_HINTS"),
        serverTimeName.data(),
    };
    Atom* targets[] = {
        &wmProtocols,  &wmDeleteWindow,  &wmState,         &utf8String,
        &netWmName,    &netWmIconName,   &netWmIcon,       &netWmState,
        &netWmStateModal, &netWmStateHidden, &netWmStateAbove, &netWmStateDemandsAttention,
        &netWmStateFocused, &netWmStateFullscreen, &netWmWindowType, &netWmWindowTypeDialog, &netWmWindowTypeNormal,
        &netWmUserTime, &netActiveWindow, &netSupportingWmCheck, &netSupported,
        &netWmActionMinimize, &netWmAllowedActions, &netWmPid,
        &motifWmHints,
        &serverTime,
    };
    static_assert(std::size(names) == std::size(targets));
    Atom values[std::size(names)];
    XInternAtoms(dpy, names, static_cast<int>(std::size(names)), False, values);
    for (size_t i = 0; i < std::size(names); ++i) *targets[i] = values[i];
}

}  // namespace x11
