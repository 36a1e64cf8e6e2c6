// The rules a module of the user's own meets before it plays: what the player
// and the Configure dialog read from it, each frame complete and every loop
// closed. kestravoln-module check applies the same rules.
#pragma once

#include <cstdint>

#include "exercises/modules.h"

struct FrameStep {
    int16_t loop;    // loop mark
    int16_t time;    // seconds on an ordinary frame, ms on a loop frame
    int16_t repeat;  // passes of a loop opening here
};

struct ModuleFacts {
    int16_t frameCount;
    FrameStep steps[kCountdownSlots];  // entry k belongs to frame k
};

constexpr int kProblemRoom = 160;

// True when the module plays as its writer meant; otherwise false, with what
// is wrong and what is allowed in problem ("frame 2 has no picture ...").
bool CheckExerciseModule(HINSTANCE module, ModuleFacts& facts, char (&problem)[kProblemRoom]);

// The table entry a checked module starts with: its own suggestions, entry k
// for frame k, a loop's passes for each frame of the loop; its running time
// adds up all its frames.
void SuggestedEntry(const ModuleFacts& facts, const char* fileName, ModuleEntry& entry);
