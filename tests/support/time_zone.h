// The process's time zone (TZ) for the life of the object, given back after.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/backend/headless/headless.h"

namespace kvtest {

class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
            hadOne_ = true;
        }
        Set(tz);
    }
    ~TimeZone() { Set(hadOne_ ? saved_.c_str() : nullptr); }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    // A new zone while the object lives, as the system's would change.
    static void Set(const char* tz) { headless::HeadlessBackend::SetTimeZone(tz); }

private:
    std::string saved_;
    bool hadOne_ = false;
};

}  // namespace kvtest
