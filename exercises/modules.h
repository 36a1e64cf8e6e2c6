// The exercise modules: the table of the twelve modules with their
// countdowns, the module loaded now, and the parameters of a frame.
#pragma once

#include <cstdint>
#include <iterator>

#include "module_names.h"
#include "platform/platform.h"

constexpr int kModuleCount = static_cast<int>(std::size(kModuleNames));
constexpr int kCountdownSlots = 30;
constexpr int16_t kMaxFrames = kCountdownSlots - 1;  // countdowns are kept for frames 1..29

struct ModuleEntry {
    char fileName[13];
    int16_t countdownCount;  // how many leading countdowns the running time adds up
    int16_t countdowns[kCountdownSlots];  // entry k belongs to frame k
};

struct StepValues {
    int16_t stepLoop;    // loop mark
    int16_t stepTime;    // ms inside a loop, seconds on an ordinary frame
    int16_t stepRepeat;  // passes of a loop opening here
};

extern ModuleEntry ModuleTable[kModuleCount];
extern HINSTANCE currentModule;  // none is nullptr
extern StepValues StepParameters;

void LoadExerciseModule(int16_t m, int16_t& frameCount);
void ReleaseExerciseModule();
void ReadStepParameters(int16_t k, int16_t m);
void ReadModuleDefaults(int16_t k);
int16_t ModuleRunningTime(int16_t m);

// Sets StepParameters from a frame's parameter text; with overrides, the
// countdown of an ordinary frame and a loop's passes come from that entry.
void ApplyStepText(const char* text, int16_t k, const ModuleEntry* overrides);
// A module's suggested countdown in seconds: a time above 999 or below 0 is
// in milliseconds.
int16_t SuggestedSeconds(int16_t time);
// The frame count of string 0: 0 for what is not a positive number, at most 29.
int16_t FrameCountFromText(const char* text);
