// The options a program of the layer answers before it needs a display.
#pragma once

#include <cstdio>
#include <optional>
#include <span>

namespace kv {

struct CommandLineText {
    const char* usage;    // for --help, and on stderr after an unknown option
    const char* version;  // for --version
};

// Defined by the program, beside WinMain.
const CommandLineText& ProgramCommandLine();

// Answers the arguments after the program's name; the first one decides.
// --help prints the usage, --version the version, each to `out` with status 0
// (1 when `out` cannot be written); anything else prints the usage to `err`
// with status 2. No arguments: nothing to answer, the program starts.
std::optional<int> AnswerCommandLine(std::span<const char* const> args, const CommandLineText& text, std::FILE* out,
                                     std::FILE* err);

}  // namespace kv
