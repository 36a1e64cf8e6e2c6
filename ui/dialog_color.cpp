// The dialog colour convention: light-gray backgrounds for the program's
// dialogs.
#include "ui/draw3d.h"

BOOL GrayDialogColor(WPARAM hdc) {
    SetBkColor(reinterpret_cast<HDC>(hdc), kLightGray);
    return static_cast<BOOL>(HandleValue(GetStockObject(LTGRAY_BRUSH)));
}
