// The user's base directories, as the desktop's base-directory rules place them.
#pragma once

#include <string>

namespace kv {

// $HOME when it is an absolute path, else the password database's entry.
std::string HomeDirectory();

// $XDG_CONFIG_HOME and $XDG_DATA_HOME when absolute (relative values are
// ignored, as the rules say), else ~/.config and ~/.local/share.
std::string ConfigHome();
std::string DataHome();

// Makes every missing level of dir, each private to the user.
void MakeDirectories(const std::string& dir);

}  // namespace kv
