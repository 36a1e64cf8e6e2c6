/*
 * Passes system colour lookups on to gdi::SysColor, the index unchanged.
 */
#include "platform/gdi/sys_colors.h"

DWORD GetSysColor(int index) { return gdi::SysColor(index); }
