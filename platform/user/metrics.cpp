// GetSystemMetrics: the fixed sizes of frames, captions, menus and scroll bars,
// at the screen's scale.
#include "platform/backend/backend.h"
#include "platform/user/user.h"

// Fixed metrics of the layer's window frames and controls.
int GetSystemMetrics(int index) {
    switch (index) {
    // The program sees logical pixels: the screen's device pixels over the scale.
    case SM_CXSCREEN: return backend::Current().ScreenSize().cx / backend::Scale();
    case SM_CYSCREEN: return backend::Current().ScreenSize().cy / backend::Scale();
    case SM_CXVSCROLL: return 16;
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return 16;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    default: return 0;
    }
}
