#include "ui/draw3d.h"

BOOL GrayDialogColor(WPARAM hdc) {
    SetBkColor(reinterpret_cast<HDC>(hdc), RGB(192, 192, 192));
    return static_cast<BOOL>(HandleValue(GetStockObject(LTGRAY_BRUSH)));
}
