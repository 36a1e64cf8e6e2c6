// Arbitrary parameter strings of a frame, read with and without the table's
// overrides for any frame number, and arbitrary frame-count strings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exercises/modules.h"
#include "exercises/player.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "module params fuzz: %s\n", what);
        std::abort();
    }
}

bool HasToken(const std::string& text) { return text.find_first_not_of(',') != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int16_t k = static_cast<int16_t>(data[0] | data[1] << 8);
    const uint8_t mode = data[2];
    // The module reads its strings into 19 and 5 bytes; longer texts are
    // tried too, as a caller with another buffer would pass them.
    std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    text = text.substr(0, text.find('\0'));

    const int16_t frames = FrameCountFromText(text.c_str());
    Check(frames >= 0 && frames <= kMaxFrames, "frame count outside 0..29");

    player.loopStep = static_cast<int16_t>(mode & 1 ? -1 : 0);
    const StepValues before{111, 222, 333};
    StepParameters = before;
    const ModuleEntry* overrides = mode & 2 ? &ModuleTable[mode % kModuleCount] : nullptr;
    ApplyStepText(text.c_str(), k, overrides);
    if (!HasToken(text))
        Check(std::memcmp(&StepParameters, &before, sizeof before) == 0, "an empty string changed a parameter");
    ReadModuleDefaults(k);  // no module loaded: an unreadable string
    ReadStepParameters(k, static_cast<int16_t>(mode) - 128);
    return 0;
}
