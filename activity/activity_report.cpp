#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "activity/activity_ring.h"

static bool WriteReportLines(FILE* out) {
    const int32_t total = ActivityTotal();
    const int span = activityRing.currentMinute == 0 ? 1 : activityRing.currentMinute;
    bool ok = std::fprintf(out, "\t\tKestravoln Keyboard Activity Report\n") > 0 &&
              std::fprintf(out, "\t\t-----------------------------------\n\n") > 0 &&
              std::fprintf(out, "Total keystrokes: %d\n\n", total) > 0 &&
              std::fprintf(out, "Average: %d\n\n", total / span) > 0 &&
              std::fprintf(out, "Minimum keystrokes in a 1 minute period: %d\n\n", ActivityMinimum()) > 0 &&
              std::fprintf(out, "Maximum keystrokes in a 1 minute period: %d\n\n", ActivityMaximum()) > 0 &&
              std::fprintf(out, "Raw Data:\n\n") > 0 && std::fprintf(out, "Minute No.:  Keystrokes:\n") > 0 &&
              std::fprintf(out, "-----------  -----------\n") > 0;
    // Newest first: the minute in progress, then back round the ring.
    for (int minute = 0; ok && minute < kRingMinutes; ++minute) {
        const int slot = (activityRing.currentMinute - minute + kRingMinutes) % kRingMinutes;
        ok = std::fprintf(out, "%d\t\t%d\n", minute, activityRing.minuteCounts[slot]) > 0;
    }
    return ok;
}

// The report goes to a file beside the old one, which it replaces only when
// every line and the close succeeded; a failed save leaves the old report.
bool WriteActivityReport(const char* path) {
    // A system-wide install keeps each user's report in the user's folder.
    const std::string target = kv::ResolveProgramFile(path, true);
    const std::string temporary = target + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    FILE* out = ::fdopen(fd, "w");
    if (out == nullptr) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    const bool written = WriteReportLines(out);
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}
