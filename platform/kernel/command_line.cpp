// Answering --help and --version before the program needs a display.
#include "platform/kernel/command_line.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace kv {
namespace {

// A --version piped into a full disk or a closed pipe must not claim success.
int Print(const char* text, std::FILE* out, std::FILE* err) {
    if (std::fputs(text, out) < 0 || std::fflush(out) != 0) {
        std::fprintf(err, "cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace

std::optional<int> AnswerCommandLine(std::span<const char* const> args, const CommandLineText& text, std::FILE* out,
                                     std::FILE* err) {
    if (args.empty()) return std::nullopt;
    const std::string_view first = args.front();
    if (first == "--help") return Print(text.usage, out, err);
    if (first == "--version") return Print(text.version, out, err);
    std::string line = text.name;
    line += ": ignored:";
    for (std::string_view arg : args) {
        line += " \"";
        // What a launcher passes may hold anything: no control characters
        // reach the terminal.
        for (unsigned char c : arg) line += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
        line += '"';
    }
    line += '\n';
    std::fputs(line.c_str(), err);
    return std::nullopt;
}

}  // namespace kv
