// The Configure Exercises dialog: the countdowns of one module.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The module (1 to 10) the dialog configures; set before it opens.
extern int16_t configureModule;
extern int16_t configureFrameCount;
extern RECT previewRect;

BOOL CONFIGUREDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The frame of list row s of a module of n frames.
int16_t RowToFrame(int16_t s, int16_t n);
