// The single-instance lock in the runtime folder or the user's cache folder,
// and why it could not be taken.
#include "platform/kernel/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/program_name.h"
#include "platform/kernel/user_dirs.h"

namespace kv {
namespace {

std::string lockPath;
int lockFd = -1;  // held for the life of the process once taken
std::string lockProblem;

enum class Lock { Taken, Held, Failed };

// A folder only this user can write to: anyone else could plant or remove
// the lock there.
bool Private(const std::string& dir) {
    struct stat st;
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The runtime directory, else a private folder of the user's cache folder.
std::vector<std::string> LockFolders() {
    std::vector<std::string> folders;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/' && Private(runtime))
        folders.emplace_back(runtime);
    const std::string cache = CacheHome() + "/" + ProgramName();
    MakeDirectories(cache);
    if (Private(cache)) folders.push_back(cache);
    return folders;
}

Lock TryLock(const std::string& path, std::string& why) {
    // No links: a link could point the lock anywhere.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return Lock::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        why = path + ": not a file of this user";
        return Lock::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Lock::Held;
        why = path + ": " + std::strerror(error);
        return Lock::Failed;
    }
    lockFd = fd;
    return Lock::Taken;
}

}  // namespace

bool AnotherInstanceRunning() {
    lockProblem.clear();
    if (lockFd >= 0) return false;
    std::string why = "no private folder for it";
    std::vector<std::string> tried;
    if (!lockPath.empty())
        tried.push_back(lockPath);
    else
        for (const std::string& folder : LockFolders()) tried.push_back(folder + "/" + ProgramName() + ".lock");
    for (const std::string& path : tried) {
        const Lock lock = TryLock(path, why);
        if (lock != Lock::Failed) return lock == Lock::Held;
    }
    // Without the lock nothing keeps a second copy off the same files.
    std::fprintf(stderr, "%s: cannot take the single-instance lock (%s); not starting\n", program_invocation_short_name,
                 why.c_str());
    lockProblem = why;
    return true;
}

const std::string& InstanceLockProblem() { return lockProblem; }

void SetInstanceLockPath(std::string path) {
    if (lockFd >= 0) {
        ::close(lockFd);
        lockFd = -1;
    }
    lockPath = std::move(path);
}

}  // namespace kv
