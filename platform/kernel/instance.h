// Whether another copy of the program runs for this user.
#pragma once

#include <string>

namespace kv {

// True when another process holds the instance lock. Otherwise this process
// takes it and keeps it until it ends; the system releases it however the
// process ends, so a crashed copy never blocks the next start. A lock file
// that cannot be opened or is not ours lets the program run.
bool AnotherInstanceRunning();

// Uses another lock file (tests); an empty path restores the usual one. A lock
// this process holds is released.
void SetInstanceLockPath(std::string path);

}  // namespace kv
