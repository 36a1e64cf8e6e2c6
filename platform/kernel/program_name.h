// The name of the program the layer runs, learned once at start-up: the layer
// names its folders, its lock, its window class and its autostart entries
// after it, so it serves whichever program links it.
#pragma once

#include <string>

namespace kv {

// The string kProgramTitleString of the program's own resources; without one,
// the executable's file name up to its first dot.
const std::string& ProgramTitle();
// The title in lower case, as folder and file names take it.
std::string ProgramName();
// Replaces the title (tests that link no program resources).
void SetProgramTitle(const std::string& title);

}  // namespace kv
