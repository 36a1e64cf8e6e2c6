// The program's entry: answer --help and --version, connect to the desktop,
// then hand over to WinMain.
#include <malloc.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <span>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/x11/x11.h"
#include "platform/kernel/command_line.h"
#include "platform/kernel/instance.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resources.h"

int main(int argc, char** argv) {
    const std::span<const char* const> args(argv + (argc > 0 ? 1 : 0), argc > 1 ? static_cast<size_t>(argc - 1) : 0);
    if (auto status = kv::AnswerCommandLine(args, kv::ProgramCommandLine(), stdout, stderr)) return *status;
    // Past a file-size limit a write then fails with EFBIG, and the save is
    // told like one on a full disk, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A large buffer (a huge message from the bus) goes back to the system
    // when it is freed, instead of staying in the heap for the rest of a
    // run that lasts all day: malloc would otherwise raise its threshold
    // after the first one.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // SIGTERM ends the program at once, even where whatever started it left
    // the signal ignored or blocked: the session's end and a user's kill do
    // not wait, and nothing is lost, as every change is saved when it is made.
    std::signal(SIGTERM, SIG_DFL);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &term, nullptr);
    std::string error;
    auto desktop = x11::Open(error);
    if (!desktop) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
        return 1;
    }
    backend::Install(std::move(desktop));
    HINSTANCE inst = res::ProgramInstance();
    // Any non-null handle tells WinMain that a copy already runs.
    HINSTANCE prev = kv::AnotherInstanceRunning() ? inst : nullptr;
    char cmdLine[] = "";
    return WinMain(inst, prev, cmdLine, SW_SHOWNORMAL);
}
