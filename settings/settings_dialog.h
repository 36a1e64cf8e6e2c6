// The Settings dialog.
#pragma once

#include "platform/platform.h"

BOOL SETTINGS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
