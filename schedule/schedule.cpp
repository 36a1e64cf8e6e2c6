#include "schedule/schedule.h"

#include "activity/activity_ring.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/text_fields.h"
#include "app/typing_pause.h"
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

constexpr int32_t kDaySeconds = 24 * 60 * 60;
constexpr int kDueWindowSeconds = 45;
constexpr int kNoticeLeadSeconds = 30;
constexpr UINT kBreakNotice = 1;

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

// In the interval modes only entry 0's sequence is used; the interval is
// taken modulo one day, so a hand-edited negative value still gives a time.
static void IntervalBreak() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    currentEntry = 0;
    int32_t next = SecondsOfDay(now.wHour, now.wMinute, now.wSecond) + SecondsOfDay(eHour, eMin, eSec);
    if (scheduleMode == MODE_ON_THE_HOUR) next = FloorMod(next, kDaySeconds) / 3600 * 3600;
    FormatTimeOfDay(nextBreakText, next);
}

// The first entry after the moment afterText, or entry 0.
static void ListBreakAfter(const char* afterText) {
    const int count = breakCount < kBreakCapacity ? breakCount : kBreakCapacity;
    int16_t i = 0;
    for (int16_t j = 0; j < count; ++j) {
        if (lstrcmp(breakList[j].timeText, afterText) > 0) {
            i = j;
            break;
        }
    }
    lstrcpy(nextBreakText, breakList[i].timeText);
    currentEntry = i;
}

static void ListBreak() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char nowText[10];
    FormatTimeOfDay(nowText, SecondsOfDay(now.wHour, now.wMinute, now.wSecond));
    ListBreakAfter(nowText);
}

// Whether the next break lies on the following day (not later today), and
// whether it was computed inside its own 45 seconds: a Cancel inside a break,
// with no later break that day, must not bring the same break back at once,
// nor at midnight while those 45 seconds still run.
static bool breakIsTomorrow = false;
static bool insideItsWindow = false;
// The moment of the last look at the clock: a later one that reads smaller
// has passed midnight.
static char lastSeenText[10] = "";

static bool BreakIsDue(const char* nowText) {
    const char* lo = nextBreakText;
    char hi[10];
    FormatTimeOfDay(hi, SecondsOfDay(clockHour, clockMinute, clockSecond) + kDueWindowSeconds);
    if (lstrcmp(nowText, lo) == 0) return true;
    if (lstrcmp(hi, lo) < 0) return lstrcmp(nowText, lo) > 0 || lstrcmp(nowText, hi) < 0;
    return lstrcmp(nowText, lo) > 0 && lstrcmp(nowText, hi) < 0;
}


static void NowText(char (&text)[10]) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FormatTimeOfDay(text, SecondsOfDay(now.wHour, now.wMinute, now.wSecond));
}

// The next break as the static caption shows it, for the notices.
static char breakAtText[16] = "";
// A due break held back by another program's fullscreen window.
static bool breakWaiting = false;
static bool breakAnnounced = false;

void WithdrawBreakNotice() {
    breakAnnounced = false;
    breakWaiting = false;
    WithdrawNotice(kBreakNotice);
}

// The next break has been chosen: the caption, and whatever was said about
// the break before is out of date.
static void NextBreakChosen() {
    NowText(lastSeenText);
    ParseClockText(nextBreakText);
    breakIsTomorrow = lstrcmp(nextBreakText, lastSeenText) <= 0;
    insideItsWindow = breakIsTomorrow && BreakIsDue(lastSeenText);
    FormatClock(breakAtText, sizeof breakAtText, TwelveHour(clockHour), clockMinute, clockSecond,
                SuffixOfHour(clockHour));
    ShowCaption(breakAtText);
    WithdrawBreakNotice();
}

void ComputeNextBreak() {
    // An empty list has no time to take; the interval rule keeps breaks coming.
    if (scheduleMode == MODE_SPECIFIC_TIMES && breakCount > 0)
        ListBreak();
    else
        IntervalBreak();
    NextBreakChosen();
}

// In the list mode the entry after the coming one; an interval starts again now.
void SkipNextBreak() {
    if (scheduleMode != MODE_SPECIFIC_TIMES || breakCount == 0) {
        ComputeNextBreak();
        return;
    }
    char after[10];
    lstrcpy(after, nextBreakText);
    ListBreakAfter(after);
    NextBreakChosen();
    // A single time a day, skipped, comes again tomorrow.
    if (lstrcmp(nextBreakText, after) == 0) breakIsTomorrow = true;
}

void ComputeFirstBreak() {
    if (scheduleMode != MODE_ON_THE_HOUR) {
        ComputeNextBreak();
        return;
    }
    const int16_t savedHour = eHour, savedMin = eMin, savedSec = eSec;
    eHour = 1;
    eMin = 0;
    eSec = 0;
    ComputeNextBreak();
    eHour = savedHour;
    eMin = savedMin;
    eSec = savedSec;
}

// The last second in which the break is due: it comes then, typing or not.
static bool DueWindowEnds(const char* nowText) {
    char last[10];
    FormatTimeOfDay(last, SecondsOfDay(clockHour, clockMinute, clockSecond) + kDueWindowSeconds - 1);
    return lstrcmp(nowText, last) == 0;
}

void StartBreakNow(HWND hwnd) {
    WithdrawBreakNotice();
    if (IsIconic(hwnd)) SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

static void ShowBreakNotice(HWND hwnd, LPCSTR summary, LPCSTR body, UINT first, LPCSTR firstText, UINT second,
                            LPCSTR secondText) {
    NOTICE n{hwnd, summary, body, {first, second}, {firstText, secondText}};
    ShowNotice(kBreakNotice, &n);
}

static void AnnounceBreak(HWND hwnd) {
    if (breakAnnounced) return;
    breakAnnounced = true;
    char summary[40];
    wsprintf(summary, "Break at %s", breakAtText);
    ShowBreakNotice(hwnd, summary, "Snooze moves it five minutes on; Skip goes to the one after.", IDM_SNOOZE, "Snooze",
                    IDM_SKIP, "Skip");
}

// A call or a presentation fullscreen in another program holds the break
// back until that window leaves fullscreen or loses the focus; the user's
// typing holds it back until a pause, within the break's window.
static void StartOrHoldBreak(HWND hwnd, const char* nowText) {
    if (waitForFullscreen && IsOtherWindowFullscreen()) {
        if (!breakWaiting)
            ShowBreakNotice(hwnd, "Break waiting until your fullscreen window closes", breakAtText, IDM_STARTNOW,
                            "Start now", IDM_SNOOZE, "Snooze");
        breakWaiting = true;
        return;
    }
    if (TypingGoesOn() && BreakIsDue(nowText) && !DueWindowEnds(nowText)) {
        WaitForTypingPause(hwnd);
        return;
    }
    StartBreakNow(hwnd);
}

static int32_t SecondsToBreak(const SYSTEMTIME& now) {
    return FloorMod(SecondsOfDay(clockHour, clockMinute, clockSecond) - SecondsOfDay(now.wHour, now.wMinute, now.wSecond),
                    kDaySeconds);
}

int32_t SecondsToNextBreak() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char nowText[10];
    FormatTimeOfDay(nowText, SecondsOfDay(now.wHour, now.wMinute, now.wSecond));
    if (breakWaiting || (!breakIsTomorrow && lstrcmp(nowText, nextBreakText) >= 0)) return 0;
    ParseClockText(nextBreakText);
    return SecondsToBreak(now);
}

void RestoreIfBreakDue(HWND hwnd) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char nowText[10];
    FormatTimeOfDay(nowText, SecondsOfDay(now.wHour, now.wMinute, now.wSecond));
    ParseClockText(nextBreakText);
    const bool due = BreakIsDue(nowText);
    if (lstrcmp(nowText, lastSeenText) < 0) breakIsTomorrow = false;  // past midnight
    lstrcpy(lastSeenText, nowText);
    if (!due) insideItsWindow = false;
    if (!IsIconic(hwnd)) return;
    if (!breakIsTomorrow && !insideItsWindow && (breakWaiting || due))
        StartOrHoldBreak(hwnd, nowText);
    else if (!due && SecondsToBreak(now) <= kNoticeLeadSeconds)
        AnnounceBreak(hwnd);  // a break just past midnight is announced before it
}

void CheckBreakTime(HWND hwnd) {
    ParseClockText(nextBreakText);
    UpdateCountdownCaption();
    RestoreIfBreakDue(hwnd);
    AdvanceActivityMinute();
}

void UpdateCountdownCaption() {
    if (IconText != IDM_ICONTEXT_COUNTDOWN) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int h = now.wHour, m = now.wMinute, s = now.wSecond;
    int dh = clockHour - h;
    if (h > clockHour) dh += 24;
    int dm;
    if (m + 1 > clockMinute) {
        dm = clockMinute - m + 59;
        --dh;
    } else {
        dm = clockMinute - m - 1;
    }
    if (dh < 0) dh = dm = 0;
    char clock[kClockTextRoom];
    FormatClock(clock, sizeof clock, dh, dm, 59 - s);
    ShowCaption(clock);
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
