// The user's idle time from what the layer sees and what the desktop tells.
// Not for the program.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace user {

struct IdleSeen {
    uint64_t keyAtMs;    // the latest key
    uint64_t inputAtMs;  // the latest key, click or motion
    std::optional<uint64_t> inputIdleMs;       // the desktop's, pointer motion too
    std::optional<uint64_t> compositorIdleMs;  // input a compositor does not name
};

// Each source can only have missed input, never made any up: the user has
// been idle for the least of what they say.
uint64_t UserIdleMs(const IdleSeen& seen, uint64_t nowMs, UINT what);

// Input the layer sees, from the event handling.
void NoteKey();
void NoteInput();
// Whether the program asked for idle marks (keys elsewhere are then watched).
bool WatchesIdle();

}  // namespace user
