/*
 * Reads whole regular files under a size limit, and replaces files by filling a temporary file
 * beside the old one and renaming it into place. A replace first sweeps leftovers of dead
 * processes, then creates, writes, syncs and closes its temporary; the rename comes last, so it
 * exposes only complete bytes. The process id in the temporary's name links the two halves:
 * TemporaryPath writes it, and WriterOf parses it back to decide which leftovers RemoveStale may
 * delete. The one state kept between calls is the counter in those names.
 */
#include "platform/kernel/profile_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace profile {
namespace {

// Owns one descriptor until scope exit. Copying is deleted because two owners would close the same
// number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now so that a failing close (a full disk may report there) is seen.
    bool Close() {
        const int fd = fd_;
        // Cleared before the close, so the destructor cannot close the number again, even when
        // this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers
        // the other 6.
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A symbolic link is followed, so the file it names is replaced, not the link.
std::optional<std::string> TargetPath(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    // A link whose target is missing fails here, so ReplaceFile returns false and leaves the link
    // as it is.
    if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

// "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc".
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryPrefix(const std::string& path) {
    std::string prefix(1, '.');
    prefix += BaseName(path);
    return prefix + ".tmp-";
}

// ".<name>.tmp-<pid>-<count>" beside path.
std::string TemporaryPath(const std::string& path) {
    // The process id separates processes and the counter separates replaces within one; it is
    // atomic so that threads draw different numbers.
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    // The temporary must share path's directory, since a rename cannot cross file systems.
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return dir + TemporaryPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that a temporary name of ours comes from, when it is one: the
// whole prefix ".<name>.tmp-" given, or "." for a temporary of any file.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view prefix) {
    // With the prefix ".a.ini.tmp-" (11 characters), ".a.ini.tmp-412-0" has its last ".tmp-" at 6,
    // and 6 + 5 matches the prefix size; the rest, "412-0", yields 412.
    const size_t tmp = name.rfind(".tmp-");
    if (tmp == std::string_view::npos || tmp == 0 || !name.starts_with(prefix) ||
        (prefix.size() > 1 && tmp + 5 != prefix.size()))
        return std::nullopt;
    name.remove_prefix(tmp + 5);
    const size_t dash = name.find('-');
    // At most nine digits are accepted, so the number fits a 32-bit pid_t.
    if (dash == std::string_view::npos || dash > 9 || !AllDigits(name.substr(0, dash)) ||
        !AllDigits(name.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(std::atol(std::string(name.substr(0, dash)).c_str()));
}

// Signal 0 only asks whether the process exists. A refusal for lack of permission still means it
// does, so only ESRCH counts as dead.
bool Running(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

void RemoveStale(const std::string& dir, std::string_view prefix) {
    const std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
    if (!d) return;
    while (const dirent* e = ::readdir(d.get())) {
        const auto writer = WriterOf(e->d_name, prefix);
        if (!writer || Running(*writer)) continue;
        const std::string stale = dir + "/" + e->d_name;
        struct stat st;
        // lstat looks at the entry itself, so a link with a matching name is left alone, as are
        // files of other users.
        if (::lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(stale.c_str());
    }
}

// The rename is durable only once the directory itself is on disk; the new
// file is complete either way, so a failure here does not fail the write.
void SyncDirectory(const std::string& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ok()) ::fsync(fd.get());
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) { RemoveStale(DirectoryOf(path), TemporaryPrefix(path)); }

void RemoveStaleTemporariesIn(const std::string& dir) { RemoveStale(dir, "."); }

FileContent ReadFile(const std::string& path, off_t maxSize) {
    FileContent content;
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.ok()) {
        content.state = errno == ENOENT ? FileContent::State::Missing : FileContent::State::Unusable;
        return content;
    }
    struct stat st;
    // Checked on the open descriptor, so the file judged here is the one read below, even if path
    // is renamed meanwhile.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize) {
        content.state = FileContent::State::Unusable;
        return content;
    }
    content.mode = st.st_mode & 07777;
    content.bytes.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    for (;;) {
        // Read on past the size seen: the file may still be growing.
        if (have == content.bytes.size()) content.bytes.resize(have + 4096);
        // The buffer has room at this point, so a result of 0 means the end of the file.
        const ssize_t n = ::read(fd.get(), content.bytes.data() + have, content.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            content = FileContent{FileContent::State::Unusable, {}, 0};
            return content;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
        if (have > static_cast<size_t>(maxSize)) {
            content = FileContent{FileContent::State::Unusable, {}, 0};
            return content;
        }
    }
    // Cuts the spare room: a 10-byte file grows the buffer to 4106 before the end is seen.
    content.bytes.resize(have);
    content.state = FileContent::State::Read;
    return content;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode) {
    const auto target = TargetPath(path);
    return target && ReplaceEntry(*target, bytes, mode);
}

bool ReplaceEntry(const std::string& path, std::string_view bytes, std::optional<mode_t> mode) {
    RemoveStaleTemporaries(path);
    const std::string tmp = TemporaryPath(path);
    // With a mode the file starts private, so nobody else can open it before fchmod sets the final
    // bits. O_EXCL refuses a name that already exists.
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode ? 0600 : 0666));
    if (!fd.ok()) return false;
    // The chain stops at the first failure. Syncing before the rename keeps a crash from leaving
    // path naming unwritten data.
    const bool written = WriteAll(fd.get(), bytes) && (!mode || ::fchmod(fd.get(), *mode) == 0) &&
                         ::fsync(fd.get()) == 0 && fd.Close() && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(path));
    return true;
}

}  // namespace profile
