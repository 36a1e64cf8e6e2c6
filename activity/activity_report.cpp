// The activity report file: the figures and the 600 minutes as plain text,
// written whole.
#include <string>

#include "activity/activity_ring.h"

template <class... Args>
static void AppendLine(std::string& text, const char* format, Args... args) {
    char line[96];
    wsprintf(line, format, args...);
    text += line;
}

static std::string ReportText() {
    const int32_t total = ActivityTotal();
    const int span = activityRing.currentMinute == 0 ? 1 : activityRing.currentMinute;
    std::string text;
    AppendLine(text, "\t\tKestravoln Keyboard Activity Report\n");
    AppendLine(text, "\t\t-----------------------------------\n\n");
    AppendLine(text, "Total keystrokes: %d\n\n", total);
    AppendLine(text, "Average: %d\n\n", total / span);
    AppendLine(text, "Minimum keystrokes in a 1 minute period: %d\n\n", ActivityMinimum());
    AppendLine(text, "Maximum keystrokes in a 1 minute period: %d\n\n", ActivityMaximum());
    AppendLine(text, "Raw Data:\n\n");
    AppendLine(text, "Minute No.:  Keystrokes:\n");
    AppendLine(text, "-----------  -----------\n");
    // Newest first: the minute in progress, then back round the ring.
    for (int minute = 0; minute < kRingMinutes; ++minute) {
        const int slot = (activityRing.currentMinute - minute + kRingMinutes) % kRingMinutes;
        AppendLine(text, "%d\t\t%d\n", minute, activityRing.minuteCounts[slot]);
    }
    return text;
}

// The report is replaced as a whole, like the settings file, so a failed
// save leaves the old report.
bool WriteActivityReport(const char* path) {
    // A system-wide install keeps each user's report in the user's folder.
    return kv::ReplaceWholeFile(kv::ResolveProgramFile(path, true), ReportText());
}
