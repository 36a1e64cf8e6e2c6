// The tick count, the wall clock and the local time. Local times come from
// the C library's zone rules, read again while the program runs so that a
// new time zone takes effect.
#include <time.h>

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr int64_t kDaySeconds = 24 * 3600;

int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t q = value / divisor;
    return q * divisor > value ? q - 1 : q;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Reading {
    tm fields{};
    int64_t localSeconds = 0;  // the reading as if it were UTC
    int32_t offset = 0;
};

Reading Read(int64_t seconds) {
    Reading r;
    const time_t t = static_cast<time_t>(seconds);
    localtime_r(&t, &r.fields);
    r.offset = static_cast<int32_t>(r.fields.tm_gmtoff);
    r.localSeconds = seconds + r.offset;
    return r;
}

// The first second at or after lo (up to hi) whose reading reaches the
// local target; the reading only grows inside a gap.
int64_t FirstReaching(int64_t lo, int64_t hi, int64_t target) {
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (Read(mid).localSeconds >= target)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The moments whose reading is the target, earliest first, or the moment a
// gap passes over it; zone offsets change at most once within a day.
int Showings(int64_t target, int64_t out[2]) {
    const int64_t early = target - Read(target - kDaySeconds).offset;
    const int64_t late = target - Read(target + kDaySeconds).offset;
    int n = 0;
    for (int64_t t : {std::min(early, late), std::max(early, late)})
        if (Read(t).localSeconds == target && (n == 0 || out[0] != t)) out[n++] = t;
    if (n == 0) out[n++] = FirstReaching(std::min(early, late), std::max(early, late), target);
    return n;
}

// Reading the zone rules again looks at the zone file; the caption converts
// several times a second, so they are read at most once a second of the
// tick count: a new zone takes effect within a second.
void ReadZoneRules() {
    static bool read = false;
    static uint64_t readAtMs = 0;
    const uint64_t now = backend::Installed() ? backend::Current().NowMs() : 0;
    if (read && backend::Installed() && now >= readAtMs && now - readAtMs < 1000) return;
    read = true;
    readAtMs = now;
    tzset();
}

}  // namespace

DWORD GetTickCount() { return static_cast<DWORD>(backend::Current().NowMs()); }

int64_t GetWallClockMs() { return backend::Current().WallMs(); }

DWORD GetSuspendedTime() { return static_cast<DWORD>(backend::Current().SuspendedMs()); }

int32_t WallClockToLocalTime(int64_t ms, SYSTEMTIME* st) {
    ReadZoneRules();
    const Reading r = Read(FloorDiv(ms, 1000));
    if (st) {
        st->wYear = static_cast<WORD>(r.fields.tm_year + 1900);
        st->wMonth = static_cast<WORD>(r.fields.tm_mon + 1);
        st->wDayOfWeek = static_cast<WORD>(r.fields.tm_wday);
        st->wDay = static_cast<WORD>(r.fields.tm_mday);
        st->wHour = static_cast<WORD>(r.fields.tm_hour);
        st->wMinute = static_cast<WORD>(r.fields.tm_min);
        st->wSecond = static_cast<WORD>(r.fields.tm_sec);
        st->wMilliseconds = static_cast<WORD>(ms - FloorDiv(ms, 1000) * 1000);
    }
    return r.offset;
}

void GetLocalTime(SYSTEMTIME* st) { WallClockToLocalTime(GetWallClockMs(), st); }

int64_t NextLocalTimeOfDay(int64_t afterMs, int hour, int minute, int second) {
    ReadZoneRules();
    const Reading now = Read(FloorDiv(afterMs, 1000));
    const int64_t today = DaysFromCivil(now.fields.tm_year + 1900, now.fields.tm_mon + 1, now.fields.tm_mday);
    const int64_t timeOfDay = (hour * 60LL + minute) * 60 + second;
    for (int64_t day = today - 1; day <= today + 2; ++day) {
        int64_t showings[2];
        const int n = Showings(day * kDaySeconds + timeOfDay, showings);
        for (int i = 0; i < n; ++i)
            if (showings[i] * 1000 > afterMs) return showings[i] * 1000;
    }
    return afterMs + kDaySeconds * 1000;
}
