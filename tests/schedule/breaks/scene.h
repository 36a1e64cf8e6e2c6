// The program in virtual time, with the user's keys and the clocks scripted.
#pragma once

#include <cstdint>
#include <string>

#include "app/commands.h"
#include "platform/platform.h"
#include "schedule/schedule.h"
#include "support/program.h"

namespace scene {

constexpr const char* kBase = "[Kestravoln]\nstart=1\nIconText=114\nanimate=0\n";

// The local time of day now, HH:MM:SS.
inline std::string Clock() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    char text[16];
    wsprintf(text, "%02d:%02d:%02d", st.wHour, st.wMinute, st.wSecond);
    return text;
}

// A key pressed and released anywhere on the desktop at atMs on the tick clock.
inline void KeyAt(kvtest::Program& p, uint64_t atMs) {
    p.desk().InjectGlobalKey('E', false, atMs);
    p.desk().InjectGlobalKey('E', true, atMs);
}

// The local time at which the window next restores within maxMs, or "".
inline std::string NextRestore(kvtest::Program& p, uint32_t maxMs) {
    return p.RunUntil([&] { return !IsIconic(p.main()); }, maxMs) ? Clock() : "";
}

}  // namespace scene
