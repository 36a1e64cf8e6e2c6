// Calls into the hook chains for input seen anywhere on the desktop. Not for the program.
#pragma once

#include "platform/types.h"

namespace user {

void CallKeyboardHooks(WPARAM vk, LPARAM keyData);
void CallMouseHooks(UINT message, const MOUSEHOOKSTRUCT& data);
// Keys and buttons elsewhere are watched while a hook or an idle mark wants them.
void UpdateGlobalWatch();

}  // namespace user
