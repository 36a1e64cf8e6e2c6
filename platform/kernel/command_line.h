// The options a program of the layer answers before it needs a display.
#pragma once

#include <cstdio>
#include <optional>
#include <span>

namespace kv {

struct CommandLineText {
    const char* name;     // the program's, before what it says on stderr
    const char* usage;    // for --help
    const char* version;  // for --version
};

// Defined by the program, beside WinMain.
const CommandLineText& ProgramCommandLine();

// Answers the arguments after the program's name; the first one decides.
// --help prints the usage, --version the version, each to `out` with status 0
// (1 when `out` cannot be written). Anything else is ignored, as launchers
// and old scripts pass things: one line on `err` names it, and the program
// starts, as it does without arguments.
std::optional<int> AnswerCommandLine(std::span<const char* const> args, const CommandLineText& text, std::FILE* out,
                                     std::FILE* err);

}  // namespace kv
