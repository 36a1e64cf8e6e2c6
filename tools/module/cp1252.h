// The program shows texts in cp1252 (Windows-1252); sources are UTF-8.
#pragma once

#include <string>

namespace modtool {

// The UTF-8 text in cp1252. False when it is not UTF-8 or holds a character
// that cp1252 lacks; bad then names it ("Ж (U+0416)", or "a byte that is not UTF-8").
bool ToCp1252(const std::string& utf8, std::string& out, std::string& bad);

}  // namespace modtool
