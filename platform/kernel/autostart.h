// The system profile's "run" line mirrored to the desktop's autostart
// entries, so that the programs it lists start at login.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The programs a run line names: absolute paths of existing executable
// files, separated by commas or blanks. Blank-separated pieces that only
// together name an executable are one path, so a folder with blanks works.
std::vector<std::string> RunLinePrograms(std::string_view run);

// The Exec value that starts path without arguments, quoted and escaped as a
// desktop entry file holds it.
std::string DesktopExecValue(const std::string& path);

// Makes the layer's own entries in dir (those marked X-<Title>-Run) start
// exactly the programs of run: missing or changed ones are written, those
// whose program left the line removed. Other files are never touched. False
// when an entry could not be written or removed.
bool MirrorRunLine(std::string_view run, const std::string& dir);

}  // namespace kv
