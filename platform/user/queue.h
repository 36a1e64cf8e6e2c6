// The message queue and the loop's sources of messages. Not for the program.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace user {

void DropWindowMessages(HWND hwnd);
void Post(const MSG& m);
// Puts a message first in the queue (the character of a key just translated).
void PostNext(const MSG& m);
// A command from the desktop (the status item, a notice): it waits in a
// place of its own, after the posted messages, and one that comes while
// another waits is dropped, so a burst of them runs one at a time, never a
// dialog over a dialog. False when it was dropped.
bool PostDesktopCommand(const MSG& m);
DWORD GetTickCountNow();
// Next message for the loop: posted and input messages, then paints, then
// timers; blocks in the backend until deadlineMs (backend clock) otherwise.
// Returns false at the deadline with nothing to deliver.
bool NextMessage(MSG* msg, std::optional<uint64_t> deadlineMs);

}  // namespace user
