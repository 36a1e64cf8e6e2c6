// UTF-8 texts turned into cp1252, and what cannot be.
#include "cp1252.h"

#include <cstdint>
#include <cstdio>

#include "platform/gdi/cp1252.h"

namespace modtool {
namespace {

// The next code point at text[i], moving i past it; -1 for bytes that are not UTF-8.
long NextCodePoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u; };
    const unsigned lead = byte(i);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0) return -1;
    long cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned b = byte(i + k);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// The cp1252 byte of a code point; 0 when there is none (or it is a control character).
unsigned char ByteOf(long cp) {
    if (cp < 0x20 || cp == 0x7F) return 0;
    for (unsigned b = 0x20; b <= 0xFF; ++b)
        if (gdi::Cp1252CodePoint(static_cast<unsigned char>(b)) == static_cast<unsigned long>(cp))
            return static_cast<unsigned char>(b);
    return 0;
}

}  // namespace

bool ToCp1252(const std::string& utf8, std::string& out, std::string& bad) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const long cp = NextCodePoint(utf8, i);
        if (cp < 0) {
            bad = "a byte that is not UTF-8";
            return false;
        }
        const unsigned char b = ByteOf(cp);
        if (b == 0) {
            char name[32];
            std::snprintf(name, sizeof name, " (U+%04lX)", static_cast<unsigned long>(cp));
            bad = utf8.substr(start, i - start) + name;
            return false;
        }
        out += static_cast<char>(b);
    }
    return true;
}

}  // namespace modtool
