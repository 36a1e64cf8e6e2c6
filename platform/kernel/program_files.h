// Files the program keeps beside its executable (settings, report). When the
// program's directory is not the user's own to write (read-only for the user,
// owned by someone else, or the installed folder of a system-wide install,
// even for root), they live in a per-user directory instead.
#pragma once

#include <string>

namespace kv {

// The path to open for a file of the program's directory. Paths elsewhere
// come back unchanged, and so does every path while the program's directory
// is the user's own. Otherwise a read takes the user's copy when
// there is one, else the original; a write goes to the user's copy, which
// starts as a copy of the original, so a first change keeps the rest.
std::string ResolveProgramFile(const std::string& path, bool forWriting);

// The file a write of path goes to, with nothing created yet: what a
// question before a save names.
std::string ProgramFileWritePath(const std::string& path);

// Makes another folder count as the installed program folder (tests);
// empty restores the installed one.
void SetInstalledProgramDirectory(const std::string& dir);

// Where the user's copies live: $XDG_DATA_HOME/kestravoln.
std::string PerUserProgramDirectory();

}  // namespace kv
