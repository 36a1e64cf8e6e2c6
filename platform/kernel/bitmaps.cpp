// LoadBitmap: a picture resource turned into a GDI bitmap. Kept apart from
// the other loaders since it is the one that needs the renderer.
#include "platform/gdi/surface.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resources.h"

HBITMAP LoadBitmap(HINSTANCE inst, LPCSTR name) {
    res::Image image;
    if (!res::FindImage(inst, res::Type::Bitmap, name, image)) return nullptr;
    return gdi::CreateBitmapFromBits(image.width, image.height, image.bitsPerPixel, image.palette, image.bits);
}
