// The international settings the desktop's locale implies, for a system
// profile that does not name them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// "iTime" (0 for a 12-hour, 1 for a 24-hour clock), "s1159" and "s2359"
// from the time format of LC_TIME; nothing for other keys, and nothing
// where the locale says nothing (a 24-hour locale without am/pm texts).
std::optional<std::string> LocaleIntlValue(const char* key);

// Whether the locale LC_TIME comes from (LC_ALL, else LC_TIME, else LANG,
// the first one set) is the C or POSIX one, or none: it says nothing of the
// user's wishes, so the defaults stand.
bool TimeLocaleIsPlain(const char* lcAll, const char* lcTime, const char* lang);

}  // namespace kv
