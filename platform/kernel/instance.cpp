#include "platform/kernel/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/kernel/program_name.h"

namespace kv {
namespace {

std::string lockPath;
int lockFd = -1;  // held for the life of the process once taken

std::string DefaultLockPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
        return std::string(runtime) + "/" + ProgramName() + ".lock";
    return "/tmp/" + ProgramName() + "-" + std::to_string(::getuid()) + ".lock";
}

}  // namespace

bool AnotherInstanceRunning() {
    if (lockFd >= 0) return false;
    const std::string path = lockPath.empty() ? DefaultLockPath() : lockPath;
    // No links: in a shared /tmp someone else could plant one.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return true;
    }
    lockFd = fd;
    return false;
}

void SetInstanceLockPath(std::string path) {
    if (lockFd >= 0) {
        ::close(lockFd);
        lockFd = -1;
    }
    lockPath = std::move(path);
}

}  // namespace kv
