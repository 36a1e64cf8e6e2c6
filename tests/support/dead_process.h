// The id of a process that has ended: what a killed copy leaves in the names
// of its files.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {

inline pid_t DeadProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace kvtest
