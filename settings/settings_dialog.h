// The Settings dialog.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "schedule/schedule.h"

// The dialog's working copy of the schedule, kept sorted by time.
extern int16_t dlgMode;
extern BreakEntry dlgList[kBreakCapacity];
extern int16_t dlgCount;
extern int16_t dlgEntry;  // the selected time, whose sequence the set boxes show

BOOL SETTINGS(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
