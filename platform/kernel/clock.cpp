/*
 * The backend supplies both times; the tick count keeps 32 bits and wraps.
 */
#include "platform/backend/backend.h"
#include "platform/kernel/kernel.h"

DWORD GetTickCount() { return static_cast<DWORD>(backend::Current().NowMs()); }

void GetLocalTime(SYSTEMTIME* st) {
    if (st) *st = backend::Current().LocalTime();
}
