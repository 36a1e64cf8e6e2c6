// The checks a module of the user's own passes before it plays.
#include "exercises/module_check.h"

#include <climits>

// What the player reads: a frame's text with room for 254 characters, its
// timing with room for 18.
constexpr int kTextRoom = 255;
constexpr int kTimingRoom = 19;
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 268;

// An optional minus and one to five digits that fit in 16 bits, then the
// separator (or the end of the text when separator is '\0').
static bool WholeNumber(const char*& p, char separator, int16_t& value) {
    const bool negative = *p == '-';
    if (negative) ++p;
    long v = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 6; ++p, ++digits) v = v * 10 + (*p - '0');
    if (digits == 0 || digits > 5 || *p != separator) return false;
    if (separator != '\0') ++p;
    v = negative ? -v : v;
    if (v < INT16_MIN || v > INT16_MAX) return false;
    value = static_cast<int16_t>(v);
    return true;
}

// Loop mark, time and passes, exactly three numbers.
static bool ReadTiming(const char* text, FrameStep& step) {
    const char* p = text;
    return WholeNumber(p, ',', step.loop) && WholeNumber(p, ',', step.time) && WholeNumber(p, '\0', step.repeat);
}

static bool CheckFrameCount(HINSTANCE module, ModuleFacts& facts, char (&problem)[kProblemRoom]) {
    char text[16];
    const int n = LoadString(module, 0, text, sizeof text);
    const char* p = text;
    int16_t count = 0;
    if (n <= 0) {
        wsprintf(problem, "it has no frame count (string 0); a module has 1 to %d frames", kMaxFrames);
        return false;
    }
    if (!WholeNumber(p, '\0', count) || count < 1 || count > kMaxFrames) {
        wsprintf(problem, "its frame count (string 0) is \"%s\"; a module has 1 to %d frames", text, kMaxFrames);
        return false;
    }
    facts.frameCount = count;
    return true;
}

static bool CheckPicture(HINSTANCE module, int k, char (&problem)[kProblemRoom]) {
    HBITMAP picture = LoadBitmap(module, MAKEINTRESOURCE(k));
    if (picture == nullptr) {
        wsprintf(problem, "frame %d has no picture (bitmap %d)", k, k);
        return false;
    }
    BITMAP bm{};
    GetObject(picture, sizeof bm, &bm);
    DeleteObject(picture);
    if (bm.bmWidth == kPictureWidth && bm.bmHeight == kPictureHeight) return true;
    wsprintf(problem, "the picture of frame %d is %d x %d pixels; a frame's picture is %d x %d", k,
             static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight), kPictureWidth, kPictureHeight);
    return false;
}

static bool CheckText(HINSTANCE module, int k, char (&problem)[kProblemRoom]) {
    char text[kTextRoom + 1];
    const int n = LoadString(module, static_cast<UINT>(2 * k - 1), text, sizeof text);
    if (n <= 0) {
        wsprintf(problem, "frame %d has no text (string %d)", k, 2 * k - 1);
        return false;
    }
    if (n >= kTextRoom) {
        wsprintf(problem, "the text of frame %d is longer than %d characters", k, kTextRoom - 1);
        return false;
    }
    return true;
}

static bool CheckTiming(HINSTANCE module, int k, FrameStep& step, char (&problem)[kProblemRoom]) {
    char text[kTimingRoom + 1];
    const int n = LoadString(module, static_cast<UINT>(2 * k), text, sizeof text);
    if (n <= 0) {
        wsprintf(problem, "frame %d has no timing (string %d)", k, 2 * k);
        return false;
    }
    if (n >= kTimingRoom) {
        wsprintf(problem, "the timing of frame %d is longer than %d characters", k, kTimingRoom - 1);
        return false;
    }
    if (!ReadTiming(text, step)) {
        wsprintf(problem,
                 "the timing of frame %d, \"%s\", is not three whole numbers from -32768 to 32767 (loop mark, "
                 "time, passes)",
                 k, text);
        return false;
    }
    return true;
}

// A loop opens at frame k with the mark a > 0, holds frames k + 1 to k + a - 1
// with the mark 0 and closes at frame k + a with -a; each of its frames shows
// for a while, and it plays at least once.
static bool CheckLoop(const ModuleFacts& facts, int k, char (&problem)[kProblemRoom]) {
    const int a = facts.steps[k].loop;
    const int last = k + a;
    if (last > facts.frameCount) {
        wsprintf(problem, "the loop that opens at frame %d runs past the last frame, %d", k, facts.frameCount);
        return false;
    }
    for (int j = k + 1; j < last; ++j) {
        if (facts.steps[j].loop == 0) continue;
        wsprintf(problem, "frame %d is inside the loop that opens at frame %d, so its loop mark is 0, not %d", j, k,
                 facts.steps[j].loop);
        return false;
    }
    if (facts.steps[last].loop != -a) {
        wsprintf(problem, "the loop that opens at frame %d closes at frame %d with the loop mark %d, not %d", k, last,
                 -a, facts.steps[last].loop);
        return false;
    }
    for (int j = k; j <= last; ++j) {
        if (facts.steps[j].time > 0) continue;
        wsprintf(problem, "frame %d of a loop shows for %d ms; a loop's frame shows for 1 to 32767 ms", j,
                 facts.steps[j].time);
        return false;
    }
    if (facts.steps[k].repeat < 1) {
        wsprintf(problem, "the loop that opens at frame %d plays %d times; a loop plays at least once", k,
                 facts.steps[k].repeat);
        return false;
    }
    return true;
}

static bool CheckLoops(const ModuleFacts& facts, char (&problem)[kProblemRoom]) {
    for (int k = 1; k <= facts.frameCount;) {
        const int a = facts.steps[k].loop;
        if (a < 0) {
            wsprintf(problem, "frame %d closes a loop (loop mark %d) that no frame opens", k, a);
            return false;
        }
        if (a > 0 && !CheckLoop(facts, k, problem)) return false;
        k += a + 1;
    }
    return true;
}

bool CheckExerciseModule(HINSTANCE module, ModuleFacts& facts, char (&problem)[kProblemRoom]) {
    facts = ModuleFacts{};
    problem[0] = '\0';
    if (!CheckFrameCount(module, facts, problem)) return false;
    for (int k = 1; k <= facts.frameCount; ++k) {
        if (!CheckPicture(module, k, problem) || !CheckText(module, k, problem) ||
            !CheckTiming(module, k, facts.steps[k], problem))
            return false;
    }
    return CheckLoops(facts, problem);
}

void SuggestedEntry(const ModuleFacts& facts, const char* fileName, ModuleEntry& entry) {
    entry = ModuleEntry{};
    lstrcpy(entry.fileName, fileName);
    entry.countdownCount = static_cast<int16_t>(facts.frameCount + 1);
    for (int k = 1; k <= facts.frameCount;) {
        const FrameStep& step = facts.steps[k];
        const int a = step.loop > 0 ? step.loop : 0;
        const int16_t value = a > 0 ? step.repeat : SuggestedSeconds(step.time);
        for (int j = k; j <= k + a && j <= facts.frameCount; ++j) entry.countdowns[j] = value;
        k += a + 1;
    }
}
