// Arbitrary bytes as the kept font answers: they read as nothing or as
// answers that are written back and read again the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gdi/font_matches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto m = gdi::ParseFontMatches(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!m) return 0;
    const std::string text = gdi::FormatFontMatches(*m);
    const auto again = gdi::ParseFontMatches(text);
    if (!again || gdi::FormatFontMatches(*again) != text || again->stamps != m->stamps) std::abort();
    return 0;
}
