// The string calls: lstrcpy, lstrcat, lstrlen, lstrcmp, lstrcmpi, wsprintf and
// its bounded form.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

// strcmp promises only a sign, so this settles the result at -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c; }

}  // namespace

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    if (dst == nullptr) return nullptr;
    return std::strcpy(dst, src != nullptr ? src : "");
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (dst == nullptr) return nullptr;
    return std::strcat(dst, src != nullptr ? src : "");
}

int lstrlen(LPCSTR s) { return s != nullptr ? static_cast<int>(std::strlen(s)) : 0; }

// Byte order; a null string sorts as the empty one.
int lstrcmp(LPCSTR a, LPCSTR b) { return Sign(std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "")); }

int lstrcmpi(LPCSTR a, LPCSTR b) {
    const auto* p = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* q = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    for (;; ++p, ++q) {
        const unsigned char x = LowerAscii(*p);
        const unsigned char y = LowerAscii(*q);
        // Compared as unsigned bytes after lowering. "ab" sorts before "ABC" because its
        // terminator is below 'c'.
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

int wsprintfn(LPSTR buf, size_t room, LPCSTR format, ...) {
    if (buf == nullptr || room == 0) return 0;
    if (format == nullptr) {
        buf[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buf, room, format, args);
    va_end(args);
    if (n < 0) {
        buf[0] = '\0';
        return 0;
    }
    // vsnprintf reports the length the full text needs: 12 characters in a room of 8 leave 7
    // stored, and 7 is returned.
    return static_cast<size_t>(n) < room ? n : static_cast<int>(room - 1);
}
