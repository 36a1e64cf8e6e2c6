// MessageBeep, which rings the desktop's bell.
#include "platform/backend/backend.h"
#include "platform/user/user.h"

// Every kind of beep is the desktop's one bell.
BOOL MessageBeep(UINT) {
    backend::Current().Beep();
    return TRUE;
}
