// The Ergonomics and About dialogs.
#pragma once

#include "platform/platform.h"

BOOL POSTUREDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL ABOUTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
