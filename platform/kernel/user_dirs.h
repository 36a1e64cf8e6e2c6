// The user's base directories, as the desktop's base-directory rules place them.
#pragma once

#include <string>

namespace kv {

// $HOME when it is an absolute path, else the password database's entry.
std::string HomeDirectory();

// $XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_CACHE_HOME when absolute (relative values are
// ignored, as the rules say), else ~/.config, ~/.local/share and ~/.cache.
std::string ConfigHome();
std::string DataHome();
std::string CacheHome();

// The program's icon name in the desktop's icon theme, where it is installed
// there ($XDG_DATA_HOME or $XDG_DATA_DIRS/icons/hicolor/48x48/apps); else empty.
std::string InstalledIconName();

// Makes every missing level of dir, each private to the user.
void MakeDirectories(const std::string& dir);

}  // namespace kv
