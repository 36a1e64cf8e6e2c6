// Registered window classes. Not for the program.
#pragma once

#include "platform/user/window.h"

namespace user {

WindowClass* FindClass(const char* name);
WindowClass* AddClass(const WindowClass& wc);
bool RemoveClass(const char* name);
// Shows a new class icon on every top-level window of the class.
void ClassIconChanged(const WindowClass& cls);

}  // namespace user
