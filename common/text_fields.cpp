// Reading the comma- and colon-separated texts of the settings, the clock and
// the exercise modules.
#include "common/text_fields.h"

#include <cstring>

static bool IsSeparator(char c, const char* separators) { return c != '\0' && std::strchr(separators, c) != nullptr; }

bool NextToken(const char*& p, const char* separators, char* token, int room) {
    while (IsSeparator(*p, separators)) ++p;
    if (*p == '\0') return false;
    int n = 0;
    for (; *p != '\0' && !IsSeparator(*p, separators); ++p)
        if (n < room - 1) token[n++] = *p;
    token[n] = '\0';
    return true;
}

int16_t DecimalValue(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    uint16_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
    if (negative) value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}
