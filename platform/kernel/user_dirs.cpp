/*
 * Works out the user's base directories from the environment, accepting only absolute values, with
 * fallbacks under the home directory, and creates directory chains.
 */
#include "platform/kernel/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kv {
namespace {

std::string AbsoluteVariable(const char* name, const std::string& fallback) {
    if (const char* value = std::getenv(name); value != nullptr && value[0] == '/') return value;
    return fallback;
}

}  // namespace

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return "/";
}

std::string ConfigHome() { return AbsoluteVariable("XDG_CONFIG_HOME", HomeDirectory() + "/.config"); }

std::string DataHome() { return AbsoluteVariable("XDG_DATA_HOME", HomeDirectory() + "/.local/share"); }

std::string CacheHome() { return AbsoluteVariable("XDG_CACHE_HOME", HomeDirectory() + "/.cache"); }

void MakeDirectories(const std::string& dir) {
    // Starting at 1 skips the leading slash. "/a/b" makes "/a", then, with no slash left, the
    // whole path. An existing level is left as it is, and failures are not reported.
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        ::mkdir(dir.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
}

}  // namespace kv
