// The clock format and the morning and afternoon texts of the desktop's locale,
// for a system profile that does not name them.
#include "platform/kernel/locale_intl.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cstdlib>
#include <string_view>

namespace kv {

namespace {

// A whole locale for LC_TIME from the environment, without touching the
// process-wide locale the rest of the program formats with.
class TimeLocale {
public:
    // Null when the system has no such locale; Item then yields empty text, which ends as nullopt.
    TimeLocale() : loc_(::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {}
    ~TimeLocale() {
        if (loc_) ::freelocale(loc_);
    }
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;
    // The view may point into the locale's data, so it must be copied before the destructor runs.
    std::string_view Item(nl_item item) const { return loc_ ? ::nl_langinfo_l(item, loc_) : ""; }

private:
    locale_t loc_;
};

// "%H:%M:%S" gives "1" and "%I:%M:%S %p" gives "0"; a format with none of these gives nullopt.
std::optional<std::string> ClockOf(std::string_view format) {
    for (std::string_view hour24 : {"%H", "%k", "%T", "%R"})
        if (format.find(hour24) != std::string_view::npos) return "1";
    for (std::string_view hour12 : {"%I", "%l", "%r"})
        if (format.find(hour12) != std::string_view::npos) return "0";
    return std::nullopt;
}

std::optional<std::string> Text(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

}  // namespace

bool TimeLocaleIsPlain(const char* lcAll, const char* lcTime, const char* lang) {
    std::string_view name;
    for (const char* value : {lcAll, lcTime, lang})
        if (value && *value) {
            name = value;
            break;
        }
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

std::optional<std::string> LocaleIntlValue(const char* key) {
    if (TimeLocaleIsPlain(std::getenv("LC_ALL"), std::getenv("LC_TIME"), std::getenv("LANG"))) return std::nullopt;
    TimeLocale loc;
    if (::strcasecmp(key, "iTime") == 0) return ClockOf(loc.Item(T_FMT));
    if (::strcasecmp(key, "s1159") == 0) return Text(loc.Item(AM_STR));
    if (::strcasecmp(key, "s2359") == 0) return Text(loc.Item(PM_STR));
    return std::nullopt;
}

}  // namespace kv
