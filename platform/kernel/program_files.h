// Files the program keeps beside its executable (settings, report). When the
// program's directory is not the user's own to write (read-only for the user,
// owned by someone else, or the installed folder of a system-wide install,
// even for root), they live in a per-user directory instead.
#pragma once

#include <string>
#include <string_view>

namespace kv {

// The path to open for a file of the program's directory. Paths elsewhere
// come back unchanged, and so does every path while the program's directory
// is the user's own. Otherwise a read takes the user's copy when
// there is one, else the original; a write goes to the user's copy, which
// starts as a copy of the original, so a first change keeps the rest.
std::string ResolveProgramFile(const std::string& path, bool forWriting);

// Replaces the file at path as a whole, as profiles are replaced: an exclusive
// temporary file beside it, synced, then renamed over it. On failure path is
// untouched and the temporary is gone.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

// Where the desktop's autostart entries live: $XDG_CONFIG_HOME/autostart.
std::string AutostartDirectory();

// The file a write of path goes to, with nothing created yet: what a
// question before a save names.
std::string ProgramFileWritePath(const std::string& path);

// Makes another folder count as the installed program folder (tests);
// empty restores the installed one.
void SetInstalledProgramDirectory(const std::string& dir);

// Where the user's copies live: $XDG_DATA_HOME/<program name>.
std::string PerUserProgramDirectory();

// Where the user's own modules live: $XDG_DATA_HOME/<program name>/modules.
std::string PerUserModulesDirectory();

}  // namespace kv
