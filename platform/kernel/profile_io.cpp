// Reading profile files, and replacing them whole through a temporary file
// beside them.
#include "platform/kernel/profile_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

namespace profile {
namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now so that a failing close (a full disk may report there) is seen.
    bool Close() {
        const int fd = fd_;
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

// ".<name>.tmp-<pid>-<count>" for the file name.
std::string TemporaryName(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    return TemporaryPrefix(name) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Where a replace writes: a folder, open, and the name in it.
struct Place {
    Fd dir;
    std::string dirPath;
    std::string name;
};

// The user's private group, which Debian gives every user: group write
// there lets no one else in.
bool GroupIsTheUsersOwn(gid_t gid) {
    const passwd* pw = ::getpwuid(::geteuid());
    if (pw == nullptr || pw->pw_gid != gid) return false;
    const std::string user = pw->pw_name;
    const group* gr = ::getgrgid(gid);
    if (gr == nullptr || user != gr->gr_name) return false;
    for (char** member = gr->gr_mem; *member != nullptr; ++member)
        if (user != *member) return false;
    return true;
}

Place OpenFolder(const std::string& dir, bool mustBePrivate) {
    Place place{Fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), dir, {}};
    struct stat st;
    if (mustBePrivate && place.dir.ok() &&
        (::fstat(place.dir.get(), &st) != 0 ||
         !FolderKeepsOthersOut(st.st_uid, st.st_mode, ::geteuid(),
                               (st.st_mode & S_IWGRP) != 0 && GroupIsTheUsersOwn(st.st_gid))))
        place.dir = Fd(-1);
    return place;
}

// The file a replace of path writes: path itself, or where the links at
// path lead. Each folder on the way must keep others out and each link must
// be the user's own, and a link must end at a regular file of the user's:
// else another user could have planted the link, or could swap what it
// names, and make us write over a file of the user's choosing.
std::optional<Place> WritePlace(const std::string& path) {
    constexpr int kMaxLinks = 40;
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        Place place = OpenFolder(DirectoryOf(current), true);
        place.name = BaseName(current);
        struct stat st;
        if (!place.dir.ok()) return std::nullopt;
        if (::fstatat(place.dir.get(), place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && hop == 0) return place;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (hop > 0 && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) return std::nullopt;
            return place;
        }
        if (st.st_uid != ::geteuid()) return std::nullopt;
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(place.dir.get(), place.name.c_str(), target, sizeof target - 1);
        if (n <= 0) return std::nullopt;
        target[n] = '\0';
        current = target[0] == '/' ? std::string(target) : place.dirPath + "/" + target;
    }
    return std::nullopt;
}

bool ReplaceIn(const Place& place, std::string_view bytes, std::optional<mode_t> mode) {
    if (!place.dir.ok()) return false;
    RemoveStaleTemporaries(place.dirPath + "/" + place.name);
    const int dir = place.dir.get();
    // A name of ours may be taken (a file left there by hand): the next one then.
    std::string tmp;
    Fd fd(-1);
    for (int tries = 0; tries < 16 && !fd.ok(); ++tries) {
        tmp = TemporaryName(place.name);
        fd = Fd(::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode ? 0600 : 0666));
        if (!fd.ok() && errno != EEXIST) return false;
    }
    if (!fd.ok()) return false;
    const bool written = WriteAll(fd.get(), bytes) && (!mode || ::fchmod(fd.get(), *mode) == 0) &&
                         ::fsync(fd.get()) == 0 && fd.Close() &&
                         ::renameat(dir, tmp.c_str(), dir, place.name.c_str()) == 0;
    if (!written) {
        ::unlinkat(dir, tmp.c_str(), 0);
        return false;
    }
    // The rename is durable only once the directory itself is on disk; the
    // new file is complete either way, so a failure here does not fail the write.
    ::fsync(dir);
    return true;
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

bool FolderKeepsOthersOut(uid_t owner, mode_t mode, uid_t user, bool groupIsTheUsersOwn) {
    return owner == user && (mode & S_IWOTH) == 0 && ((mode & S_IWGRP) == 0 || groupIsTheUsersOwn);
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::optional<mode_t> mode) {
    const auto place = WritePlace(path);
    return place && ReplaceIn(*place, bytes, mode);
}

bool ReplaceEntry(const std::string& path, std::string_view bytes, std::optional<mode_t> mode) {
    Place place = OpenFolder(DirectoryOf(path), false);
    place.name = BaseName(path);
    return ReplaceIn(place, bytes, mode);
}

}  // namespace profile
