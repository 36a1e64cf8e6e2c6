// Whether a text is a valid time of day "HH:MM:SS", checked apart from the
// program's own parser.
#pragma once

#include <cstring>

inline bool IsTimeOfDay(const char* t) {
    if (std::strlen(t) != 8 || t[2] != ':' || t[5] != ':') return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (t[i] < '0' || t[i] > '9') return false;
    const auto field = [t](int i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); };
    return field(0) < 24 && field(3) < 60 && field(6) < 60;
}
