// Program-wide handles of the main window.
#pragma once

#include "platform/platform.h"

extern HINSTANCE hInst;
extern HWND hwndMain;
