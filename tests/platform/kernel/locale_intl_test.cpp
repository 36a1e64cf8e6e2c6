// The clock format and the morning and afternoon texts read from the desktop's
// locale.
#include "platform/kernel/locale_intl.h"

#include <cstdlib>
#include <optional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

// The locale variables as they were, put back when the test ends.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
    }
    ~LocaleEnvironment() {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::optional<std::string> saved_[std::size(kNames)];
};

TEST(TimeLocale, TheCAndPosixLocalesOrNoneSayNothing) {
    const struct {
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        bool plain;
    } cases[] = {
        {nullptr, nullptr, nullptr, true},
        {"", "", "", true},
        {nullptr, nullptr, "C", true},
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, "C.utf8", nullptr, true},
        {"POSIX", nullptr, nullptr, true},
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, "ca_ES.UTF-8", false},
        // The first one set decides.
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", true},
        {nullptr, "de_DE.UTF-8", "C", false},
        {"", "C", "de_DE.UTF-8", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcTime ? c.lcTime : "-") + " " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(kv::TimeLocaleIsPlain(c.lcAll, c.lcTime, c.lang), c.plain);
    }
}

// C.UTF-8 names a 24-hour clock and "AM"/"PM", which no user chose.
TEST(TimeLocale, ThePlainLocaleGivesNoValues) {
    LocaleEnvironment keep;
    ::unsetenv("LC_TIME");
    ::unsetenv("LANG");
    for (const char* plain : {"C.UTF-8", "C", ""}) {
        SCOPED_TRACE(plain);
        ::setenv("LC_ALL", plain, 1);
        for (const char* key : {"iTime", "s1159", "s2359"}) EXPECT_EQ(kv::LocaleIntlValue(key), std::nullopt) << key;
    }
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(kv::LocaleIntlValue("iTime"), "0");
}

}  // namespace
