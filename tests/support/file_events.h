// What happened to the files of one folder since the last look: how often
// each was opened and how often a rename replaced it (inotify).
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kvtest {

class FileEvents {
public:
    struct Counts {
        int opens = 0;
        int replaces = 0;
    };

    explicit FileEvents(const std::filesystem::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, dir.c_str(), IN_OPEN | IN_MOVED_TO);
    }
    ~FileEvents() { ::close(fd_); }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // The events of name since the last call; those of other files are dropped.
    Counts Take(const std::string& name) {
        Counts counts;
        alignas(inotify_event) char buf[8192];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && name == e->name) {
                    if (e->mask & IN_OPEN) ++counts.opens;
                    if (e->mask & IN_MOVED_TO) ++counts.replaces;
                }
                p += sizeof(inotify_event) + e->len;
            }
        }
        return counts;
    }

private:
    int fd_;
};

}  // namespace kvtest
