// Whether another copy of the program runs for this user.
#pragma once

#include <string>

namespace kv {

// True when another process holds the instance lock. Otherwise this process
// takes it and keeps it until it ends; the system releases it however the
// process ends, so a crashed copy never blocks the next start. The lock lives
// in the runtime directory when it is private to the user, else in a private
// folder of the user's cache folder. A lock that cannot be taken in either
// answers true as well, said on standard error: a second copy must not run
// unseen on the same files.
bool AnotherInstanceRunning();

// Why the last AnotherInstanceRunning answered true without another copy:
// the lock's path and what failed. Empty when another copy holds the lock.
const std::string& InstanceLockProblem();

// Uses another lock file (tests); an empty path restores the usual one. A lock
// this process holds is released.
void SetInstanceLockPath(std::string path);

}  // namespace kv
