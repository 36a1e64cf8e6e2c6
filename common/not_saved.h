// Telling the user that something they asked to keep was not written.
#pragma once

#include <string>

#include "platform/platform.h"

// "<what> could not be saved in <path>." in a message box over owner.
void TellNotSaved(HWND owner, const char* what, const std::string& path);
