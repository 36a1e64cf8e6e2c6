// Reading the comma- and colon-separated texts of the settings, the clock and
// the exercise modules.
#pragma once

#include <cstdint>

// Copies the next token at p into token (room bytes, cut to fit) and moves p
// past it. A run of separators counts as one; returns false when no token is
// left.
bool NextToken(const char*& p, const char* separators, char* token, int room);

// Leading blanks and tabs, an optional sign, then digits up to the first
// non-digit; no digits reads as 0. The value wraps to 16 bits.
int16_t DecimalValue(const char* text);
