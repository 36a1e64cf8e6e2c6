// Turns desktop events into messages and hook calls. Not for the program.
#pragma once

#include "platform/backend/backend.h"

namespace user {

void HandleEvent(const backend::Event& e);

// The key data of WM_KEYDOWN and friends carries the character typed in the
// scan-code byte (bits 16 to 23), which TranslateMessage turns into WM_CHAR.
constexpr LPARAM KeyData(UINT ch, bool alt, bool repeat, bool up) {
    DWORD v = 1u | ((ch & 0xFFu) << 16);
    if (alt) v |= 1u << 29;
    if (repeat || up) v |= 1u << 30;
    if (up) v |= 1u << 31;
    return static_cast<LPARAM>(v);
}

}  // namespace user
