#include "platform/backend/backend.h"
#include "platform/user/user.h"

// Every beep is the desktop's own alert sound.
BOOL MessageBeep(UINT) {
    backend::Current().Beep();
    return TRUE;
}
