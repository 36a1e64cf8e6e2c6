// The rules for the kind of session (X11 or Wayland) and whose input the
// program can see there.
#include "platform/backend/x11/session.h"

#include <cstring>
#include <optional>
#include <string_view>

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

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of one address "unix:path=...,key=value", its %XX escapes
// undone; nullopt for any other kind of address, or one that does not parse.
std::optional<std::string> UnixPath(std::string_view address) {
    constexpr std::string_view kUnix = "unix:";
    if (!address.starts_with(kUnix)) return std::nullopt;
    address.remove_prefix(kUnix.size());
    std::optional<std::string> path;
    while (!address.empty()) {
        const std::string_view pair = address.substr(0, address.find(','));
        address.remove_prefix(std::min(address.size(), pair.size() + 1));
        if (!pair.starts_with("path=")) continue;
        std::string value;
        for (size_t i = 5; i < pair.size(); ++i) {
            if (pair[i] != '%') {
                value += pair[i];
                continue;
            }
            if (i + 2 >= pair.size() || HexDigit(pair[i + 1]) < 0 || HexDigit(pair[i + 2]) < 0) return std::nullopt;
            value += static_cast<char>(HexDigit(pair[i + 1]) * 16 + HexDigit(pair[i + 2]));
            i += 2;
        }
        path = std::move(value);
    }
    return path;
}

}  // namespace

bool SessionBusMayAnswer(const char* address, const char* runtimeDir,
                         const std::function<bool(const std::string&)>& exists) {
    if (!address) return runtimeDir && *runtimeDir && exists(std::string(runtimeDir) + "/bus");
    std::string_view rest = address;
    while (!rest.empty()) {
        const std::string_view one = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), one.size() + 1));
        if (one.empty()) continue;
        const std::optional<std::string> path = UnixPath(one);
        if (!path || path->empty() || exists(*path)) return true;
    }
    return false;
}

}  // namespace x11
