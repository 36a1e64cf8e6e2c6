// The module table of the twelve modules with their countdowns, and reading a
// frame's count and step parameters from a module's texts.
#include "common/text_fields.h"
#include "exercises/modules.h"
#include "exercises/player.h"
#include "exercises/user_modules.h"

// A shipped module's entry: its file name from the module list, the
// countdowns given entry by entry.
static constexpr ModuleEntry Shipped(int index, int16_t countdownCount,
                                     const int16_t (&countdowns)[kCountdownSlots]) {
    ModuleEntry entry{};
    const char* name = kModuleNames[index];
    int n = 0;
    for (; name[n] != '\0'; ++n) entry.fileName[n] = name[n];
    for (const char c : ".dll") entry.fileName[n++] = c;
    entry.countdownCount = countdownCount;
    for (int k = 0; k < kCountdownSlots; ++k) entry.countdowns[k] = countdowns[k];
    return entry;
}

// Entry k of countdowns belongs to frame k; entry 0 to none.
ModuleEntry ModuleTable[kModuleCount] = {
    Shipped(0, 1, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
    Shipped(1, 9, {0, 5, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27}),
    Shipped(2, 20, {0, 15, 2, 15, 15, 2, 15, 15, 15, 15, 15, 10, 10, 10, 10, 15, 15, 15, 15, 15, 20, 20, 20, 20, 15, 15, 15, 15, 15, 15}),
    Shipped(3, 4, {0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}),
    Shipped(4, 8, {0, 15, 15, 15, 2, 15, 2, 15, 2, 15, 2, 15, 2, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}),
    Shipped(5, 11, {0, 7, 15, 10, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}),
    Shipped(6, 8, {0, 15, 10, 10, 20, 20, 20, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}),
    Shipped(7, 7, {0, 15, 15, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}),
    Shipped(8, 5, {0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}),
    Shipped(9, 15, {0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}),
    Shipped(10, 2, {0, 20, 20, 20, 20, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}),
    Shipped(11, 1, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
};

StepValues StepParameters{0, 0, 0};
static const kv::StateReset reset(ModuleTable, StepParameters);

int16_t SuggestedSeconds(int16_t time) {
    if (time >= 0 && time <= 999) return time;
    return static_cast<int16_t>((time < 0 ? -time : time) / 1000);
}

int16_t FrameCountFromText(const char* text) {
    const int16_t count = DecimalValue(text);
    if (count < 0) return 0;
    // The cap keeps a frame number usable as an index into countdowns: 40 becomes 29, the last
    // slot.
    return count > kMaxFrames ? kMaxFrames : count;
}

// Fields are split at commas, a run of commas counting as one; a parameter
// whose field is missing keeps its value.
void ApplyStepText(const char* text, int16_t k, const ModuleEntry* overrides) {
    int16_t fields[3];
    int count = 0;
    char token[32];
    const char* p = text;
    while (count < 3 && NextToken(p, ",", token, sizeof token)) fields[count++] = DecimalValue(token);
    // Stored before the time is handled, because the loop test below reads the new mark.
    if (count >= 1) StepParameters.stepLoop = fields[0];
    // A frame number outside the slots falls back to the values in the text.
    const bool table = overrides != nullptr && k >= 0 && k < kCountdownSlots;
    if (count >= 2) {
        const bool loopFrame = player.loopStep != 0 || StepParameters.stepLoop != 0;
        // Loop times are milliseconds while the table holds seconds, so a loop frame keeps its own
        // time. With the quick.dll entry and k = 2, outside a loop, "0,9,4" gives time 2 and
        // repeat 2; "1,50,4" gives time 50 and repeat 2.
        StepParameters.stepTime = table && !loopFrame ? overrides->countdowns[k] : fields[1];
    }
    if (count >= 3) StepParameters.stepRepeat = table ? overrides->countdowns[k] : fields[2];
}

int16_t ModuleRunningTime(int16_t m) {
    if (m < 0 || m >= kModuleCount) return 0;
    const ModuleEntry& module = PlayedEntry(m);
    int16_t seconds = 0;
    for (int16_t j = 0; j < module.countdownCount && j < kCountdownSlots; ++j)
        seconds = static_cast<int16_t>(seconds + module.countdowns[j]);
    return seconds;
}
