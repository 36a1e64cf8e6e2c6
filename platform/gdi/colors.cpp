// GetSysColor: the system colours of the gray look.
#include "platform/gdi/sys_colors.h"

DWORD GetSysColor(int index) { return gdi::SysColor(index); }
