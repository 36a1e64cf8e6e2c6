// The user's home, configuration, data and cache folders, and the icon theme's
// name for the program's icon.
#include "platform/kernel/user_dirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/program_name.h"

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

std::string InstalledIconName() {
    const std::string name = ProgramName();
    std::string dirs = DataHome() + ":";
    const char* system = std::getenv("XDG_DATA_DIRS");
    dirs += system && *system ? system : "/usr/local/share:/usr/share";
    for (size_t from = 0; from <= dirs.size();) {
        const size_t colon = std::min(dirs.find(':', from), dirs.size());
        const std::string dir = dirs.substr(from, colon - from);
        struct stat st;
        if (!dir.empty() && dir[0] == '/' &&
            ::stat((dir + "/icons/hicolor/48x48/apps/" + name + ".png").c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return name;
        from = colon + 1;
    }
    return "";
}

void MakeDirectories(const std::string& dir) {
    // Starting at 1 skips the leading slash. "/a/b" makes "/a", then, with no slash left, the
    // whole path. An existing level is left as it is, and failures are not reported.
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        ::mkdir(dir.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
}

}  // namespace kv
