// Modules of the user's own: a file in the user's modules folder named like
// one of the shipped modules plays in its place, with the countdowns of its
// own frames, which the settings keep apart from the shipped module's.
#pragma once

#include <cstdint>
#include <string>

#include "exercises/modules.h"
#include "platform/platform.h"

// The table entry module m plays with now: the user's module's while one
// replaces the shipped module, else the shipped module's in ModuleTable.
ModuleEntry& PlayedEntry(int16_t m);

// The user's module m, loaded and checked, its entry made from its own
// suggestions and the countdowns stored for it; nullptr when there is none
// that plays. One that cannot play is told once, and the shipped one plays.
HINSTANCE LoadUsersModule(int16_t m);

// Looks at the user's modules folder again for every module: which entries
// are the user's, each made from its module's suggestions.
void FindUsersModules();

// The settings key of module m's countdowns: its file name, or for a module
// of the user's own "modules/" and the file name.
std::string ModuleSettingsKey(int16_t m);

// Shows, over owner, the faults of the user's modules found since the last
// call, each one once in the program's life.
void TellModuleProblems(HWND owner);
// Posts the main window the command that tells them, when there are any.
void PostModuleProblems();
