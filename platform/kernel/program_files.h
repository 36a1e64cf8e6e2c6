// Files the program keeps beside its executable (settings, report). When the
// program's directory is not writable for the user, as after a system-wide
// install, they live in a per-user directory instead.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// The path to open for a file of the program's directory. Paths elsewhere
// come back unchanged, and so does every path while the program's directory
// is writable for this user. Otherwise a read takes the user's copy when
// there is one, else the original; a write goes to the user's copy, which
// starts as a copy of the original, so a first change keeps the rest.
std::string ResolveProgramFile(const std::string& path, bool forWriting);

// Replaces the file at path as a whole, as profiles are replaced: an exclusive
// temporary file beside it, synced, then renamed over it. On failure path is
// untouched and the temporary is gone.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

// Where the desktop's autostart entries live: $XDG_CONFIG_HOME/autostart.
std::string AutostartDirectory();

// Where the user's copies live: $XDG_DATA_HOME/<program name>.
std::string PerUserProgramDirectory();

}  // namespace kv
