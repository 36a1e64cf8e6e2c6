// The international settings the desktop's locale implies, for a system
// profile that does not name them.
#pragma once

#include <optional>
#include <string>

namespace kv {

// "iTime" (0 for a 12-hour, 1 for a 24-hour clock), "s1159" and "s2359"
// from the time format of LC_TIME; nothing for other keys, and nothing
// where the locale says nothing (a 24-hour locale without am/pm texts).
std::optional<std::string> LocaleIntlValue(const char* key);

}  // namespace kv
