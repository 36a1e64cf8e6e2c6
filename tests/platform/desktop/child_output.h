// What a forked child wrote into a pipe, read to its end, and how the child ended.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

// The exit status (-1 when killed) and the text; closes the pipe's read end.
inline std::pair<int, std::string> ChildOutput(pid_t pid, int readEnd) {
    std::string text;
    char buf[512];
    for (ssize_t n; (n = ::read(readEnd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(readEnd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}
