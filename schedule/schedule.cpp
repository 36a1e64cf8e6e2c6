// The break-time list, the next break in the three modes, the captions and the
// clock texts.
#include "schedule/schedule.h"

#include "common/main_handles.h"
#include "common/text_fields.h"
#include "resources/command_ids.h"
#include "settings/settings_file.h"

BreakEntry breakList[kBreakCapacity];
int16_t breakCount = 0;
int16_t currentEntry = 0;

char nextBreakText[10] = "";
char captionText[80] = "";

int16_t clockHour = 0;
int16_t clockMinute = 0;
int16_t clockSecond = 0;
char clockSuffix[5] = "";

int16_t use24Hour = 0;
char morningText[5] = "";
char afternoonText[5] = "";
static const kv::StateReset reset(breakList, breakCount, currentEntry, nextBreakText, captionText, clockHour, clockMinute,
                                  clockSecond, clockSuffix, use24Hour, morningText, afternoonText);

constexpr int32_t kDaySeconds = 24 * 60 * 60;

static int32_t FloorMod(int32_t value, int32_t divisor) { return ((value % divisor) + divisor) % divisor; }

static int32_t SecondsOfDay(int32_t hour, int32_t minute, int32_t second) { return (hour * 60 + minute) * 60 + second; }

void FormatClock(char* text, size_t room, int hour, int minute, int second, const char* suffix) {
    if (suffix)
        wsprintfn(text, room, "%02d:%02d:%02d %s", hour, minute, second, suffix);
    else
        wsprintfn(text, room, "%02d:%02d:%02d", hour, minute, second);
}

// Formats a moment of the day, taken modulo one day, as HH:MM:SS.
template <size_t N>
static void FormatTimeOfDay(char (&text)[N], int32_t seconds) {
    seconds = FloorMod(seconds, kDaySeconds);
    FormatClock(text, N, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
}

int TwelveHour(int hour) {
    const int h = FloorMod(hour, 12);
    return h == 0 ? 12 : h;
}

const char* SuffixOfHour(int hour) { return hour < 12 ? morningText : afternoonText; }

static void ShowCaption(const char* clock) {
    wsprintf(captionText, "Next Break: %s", clock);
    SetWindowText(hwndMain, captionText);
}

void ReadTimeFormat() {
    use24Hour = static_cast<int16_t>(GetProfileInt("intl", "iTime", 0));
    GetProfileString("intl", "s1159", "am", morningText, sizeof morningText);
    GetProfileString("intl", "s2359", "pm", afternoonText, sizeof afternoonText);
}

void ParseClockText(const char* text) {
    int16_t* fields[] = {&clockHour, &clockMinute, &clockSecond};
    char token[16];
    int count = 0;
    const char* p = text;
    while (count < 4 && NextToken(p, ": ", token, sizeof token)) {
        if (count < 3)
            *fields[count] = DecimalValue(token);
        else
            wsprintf(clockSuffix, "%s", token);  // cut to fit
        ++count;
    }
    if (count < 4) lstrcpy(clockSuffix, SuffixOfHour(clockHour));
}

// Fields that are missing or not numbers read as 0, and the moment is taken
// modulo one day, so a hand-edited list still gives real times to compare.
void NormalizeClockText(char* text, int room) {
    clockHour = clockMinute = clockSecond = 0;
    ParseClockText(text);
    char normal[10];
    FormatTimeOfDay(normal, SecondsOfDay(clockHour, clockMinute, clockSecond));
    wsprintfn(text, static_cast<size_t>(room), "%s", normal);
}

BreakPlan PlanOfSettings() {
    return {scheduleMode, static_cast<int32_t>(SecondsOfDay(eHour, eMin, eSec)), 0};
}

BreakPlan SnoozePlan(int16_t entry) { return {MODE_COUNTDOWN_NOW, SecondsOfDay(0, 5, eSec), entry}; }

static bool FixedTimes(const BreakPlan& plan) {
    return (plan.mode == MODE_SPECIFIC_TIMES && breakCount > 0) || plan.mode == MODE_ON_THE_HOUR;
}

// Taken modulo one day, so that a hand-edited negative value still gives a
// time; an interval of none, or of whole days, is one day.
static int64_t IntervalMs(const BreakPlan& plan) {
    const int32_t seconds = FloorMod(plan.intervalSeconds, kDaySeconds);
    return (seconds == 0 ? kDaySeconds : seconds) * 1000LL;
}

uint32_t FullscreenBoundMs(const BreakPlan& plan) {
    return FixedTimes(plan) ? 3600 * 1000 : static_cast<uint32_t>(IntervalMs(plan));
}

BreakRecord breakRecord{};
static const kv::StateReset resetRecord(breakRecord);

BreakNow ReadBreakClocks() {
    BreakNow now{};
    now.tick = GetTickCount();
    now.wallMs = GetWallClockMs();
    now.zone = WallClockToLocalTime(now.wallMs, nullptr);
    now.zoneAtBreak = breakRecord.clock == BreakClock::Wall ? WallClockToLocalTime(breakRecord.dueWallMs, nullptr) : 0;
    now.suspendedMs = GetSuspendedTime();
    return now;
}

template <size_t N>
static void FormatLocalTimeOfDay(char (&text)[N], int64_t wallMs) {
    SYSTEMTIME st;
    WallClockToLocalTime(wallMs, &st);
    FormatTimeOfDay(text, SecondsOfDay(st.wHour, st.wMinute, st.wSecond));
}

// The first entry after the moment fromWallMs in list order, or entry 0,
// at its next showing on the local clock.
static void ListBreak(const BreakNow& now, int64_t fromWallMs) {
    char fromText[10];
    FormatLocalTimeOfDay(fromText, fromWallMs);
    const int count = breakCount < kBreakCapacity ? breakCount : kBreakCapacity;
    int16_t i = 0;
    for (int16_t j = 0; j < count; ++j) {
        if (lstrcmp(breakList[j].timeText, fromText) > 0) {
            i = j;
            break;
        }
    }
    lstrcpy(nextBreakText, breakList[i].timeText);
    currentEntry = i;
    ParseClockText(nextBreakText);
    const int64_t due = NextLocalTimeOfDay(fromWallMs, clockHour, clockMinute, clockSecond);
    ChooseBreak(breakRecord, now, BreakClock::Wall, 0, due, WallClockToLocalTime(due, nullptr));
}

// The full hour in which the interval after fromWallMs ends, at its next showing.
static void HourBreak(const BreakPlan& plan, const BreakNow& now, int64_t fromWallMs) {
    SYSTEMTIME from;
    WallClockToLocalTime(fromWallMs, &from);
    currentEntry = plan.entry;
    const int32_t end = SecondsOfDay(from.wHour, from.wMinute, from.wSecond) + plan.intervalSeconds;
    const int hour = static_cast<int>(FloorMod(end, kDaySeconds) / 3600);
    FormatClock(nextBreakText, sizeof nextBreakText, hour, 0, 0);
    const int64_t due = NextLocalTimeOfDay(fromWallMs, hour, 0, 0);
    ChooseBreak(breakRecord, now, BreakClock::Wall, 0, due, WallClockToLocalTime(due, nullptr));
}

// The interval runs on the tick clock, from the whole second of its start,
// so that the break falls on the second its time of day names.
static void IntervalBreak(const BreakPlan& plan, const BreakNow& now, int64_t fromWallMs) {
    currentEntry = plan.entry;
    const int64_t due = fromWallMs - (fromWallMs % 1000 + 1000) % 1000 + IntervalMs(plan);
    FormatLocalTimeOfDay(nextBreakText, due);
    ChooseBreak(breakRecord, now, BreakClock::Ticks, now.tick + static_cast<uint32_t>(due - now.wallMs), 0, 0);
}

// The next time as the static caption shows it, for the notices.
static char breakAtText[16] = "";
static const kv::StateReset resetBreakAt(breakAtText);

const char* BreakAtText() { return breakAtText; }

// The next break has been chosen, or its time of day has moved: the
// caption, and whatever was said about the break before is out of date.
static void SayNextBreak() {
    ParseClockText(nextBreakText);
    FormatClock(breakAtText, sizeof breakAtText, TwelveHour(clockHour), clockMinute, clockSecond,
                SuffixOfHour(clockHour));
    ShowCaption(breakAtText);
    WithdrawBreakNotice();
}

void ChooseNextBreak(const BreakPlan& plan, const BreakNow& now, uint32_t fromTick) {
    const int64_t fromWallMs = now.wallMs - static_cast<int32_t>(now.tick - fromTick);
    if (plan.mode == MODE_SPECIFIC_TIMES && breakCount > 0)
        ListBreak(now, fromWallMs);
    else if (plan.mode == MODE_ON_THE_HOUR)
        HourBreak(plan, now, fromWallMs);
    else
        IntervalBreak(plan, now, fromWallMs);  // an empty list keeps breaks coming too
    SayNextBreak();
}

void RetimeNextBreak(const BreakNow& now) {
    FormatLocalTimeOfDay(nextBreakText, BreakWallMs(breakRecord, now));
    if (breakRecord.phase == BreakPhase::Announced) breakRecord.phase = BreakPhase::Waiting;
    SayNextBreak();
}

void ComputeNextBreak(const BreakPlan& plan) {
    const BreakNow now = ReadBreakClocks();
    ChooseNextBreak(plan, now, now.tick);
}

void ComputeNextBreak() { ComputeNextBreak(PlanOfSettings()); }

// In the list mode the entry after the coming one (a single time a day comes
// again tomorrow); an interval starts again now.
void SkipNextBreak() {
    if (scheduleMode != MODE_SPECIFIC_TIMES || breakCount == 0) {
        ComputeNextBreak();
        return;
    }
    const BreakNow now = ReadBreakClocks();
    ListBreak(now, BreakWallMs(breakRecord, now));
    SayNextBreak();
}

// On the hour, the first break after start-up is the next full hour.
void ComputeFirstBreak() {
    ResetBreakRecord();
    if (scheduleMode == MODE_ON_THE_HOUR)
        ComputeNextBreak(BreakPlan{MODE_ON_THE_HOUR, 3600, 0});
    else
        ComputeNextBreak();
}

// The system's own afternoon text converts like "pm", so that a time shown
// with the user's suffixes reads back as the same time.
static bool AfternoonSuffix(const char* suffix) {
    if (morningText[0] != '\0' && lstrcmpi(suffix, morningText) == 0) return false;
    return lstrcmpi(suffix, "pm") == 0 || (afternoonText[0] != '\0' && lstrcmpi(suffix, afternoonText) == 0);
}

void ClockTextTo24Hour(char* text, int room) {
    ParseClockText(text);
    if (AfternoonSuffix(clockSuffix)) {
        if (clockHour >= 1 && clockHour <= 11) clockHour = static_cast<int16_t>(clockHour + 12);
    } else if (clockHour == 12) {
        clockHour = 0;
    }
    FormatClock(text, static_cast<size_t>(room), clockHour, clockMinute, clockSecond);
}

// A break held back is due already.
int32_t SecondsToNextBreak() {
    const int64_t ms = MsToBreak(breakRecord, ReadBreakClocks());
    if (ms <= 0 || breakRecord.phase == BreakPhase::HeldForTyping || breakRecord.phase == BreakPhase::HeldForFullscreen)
        return 0;
    return static_cast<int32_t>((ms + 999) / 1000);
}

// The time left to the break's own second, 00:00:00 from its time until the
// next break is chosen.
void UpdateCountdownCaption() {
    if (IconText != IDM_ICONTEXT_COUNTDOWN) return;
    const int32_t left = SecondsToNextBreak();
    char clock[kClockTextRoom];
    FormatClock(clock, sizeof clock, left / 3600, left / 60 % 60, left % 60);
    ShowCaption(clock);
}
