// The rules for the kind of session (X11 or Wayland) and whose input the
// program can see there.
#include "platform/backend/x11/session.h"

#include <cstring>

namespace x11 {

bool IsWaylandSession(const char* waylandDisplay, const char* sessionType) {
    return (waylandDisplay && *waylandDisplay) || (sessionType && std::strcmp(sessionType, "wayland") == 0);
}

backend::InputReach ReachOf(bool waylandSession, bool xinput, bool devices) {
    using R = backend::InputReach;
    if (waylandSession && devices) return R::AllPrograms;
    if (!xinput) return R::OwnWindows;
    return waylandSession ? R::XPrograms : R::AllPrograms;
}

}  // namespace x11
