// Registered window classes. Not for the program.
#pragma once

#include "platform/user/window.h"

namespace user {

// Registered classes first, then the layer's built-in ones.
WindowClass* FindClass(const char* name);
// The built-in classes (controls, dialogs) by lower-case name, or nullptr.
WindowClass* BuiltinClass(const std::string& lowerName);
WindowClass* AddClass(const WindowClass& wc);
bool RemoveClass(const char* name);
// Shows a new class icon on every top-level window of the class.
void ClassIconChanged(const WindowClass& cls);

}  // namespace user
