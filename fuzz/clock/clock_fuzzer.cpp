// Arbitrary clock texts, suffix texts of the system and buffer sizes: the
// scratch fields stay terminated and the 24-hour form fits its buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "schedule/schedule.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "clock fuzz: %s\n", what);
        std::abort();
    }
}

template <size_t N>
void Fill(char (&field)[N], const uint8_t* data, size_t size) {
    const size_t n = size < N - 1 ? size : N - 1;
    std::memcpy(field, data, n);
    field[n] = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
    Fill(morningText, data, 4);
    Fill(afternoonText, data + 4, 4);
    const int room = 1 + data[8] % 24;
    std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
    text = text.substr(0, text.find('\0'));

    ParseClockText(text.c_str());
    Check(std::memchr(clockSuffix, '\0', sizeof clockSuffix) != nullptr, "suffix unterminated");

    // The caller's buffer holds room bytes; the bytes after it must stay.
    std::vector<char> buffer(static_cast<size_t>(room) + 8, '\x7f');
    const size_t n = text.size() < static_cast<size_t>(room) - 1 ? text.size() : static_cast<size_t>(room) - 1;
    std::memcpy(buffer.data(), text.data(), n);
    buffer[n] = '\0';
    ClockTextTo24Hour(buffer.data(), room);
    Check(std::memchr(buffer.data(), '\0', static_cast<size_t>(room)) != nullptr, "result unterminated");
    for (size_t i = static_cast<size_t>(room); i < buffer.size(); ++i) Check(buffer[i] == '\x7f', "wrote past room");
    return 0;
}
