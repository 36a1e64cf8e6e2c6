// Icons and cursors as the desktop takes them: their pixels at each size and
// scale, handed to the backend.
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/resample.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resources.h"
#include "platform/user/window.h"

namespace user {

// 0xAARRGGBB pixels of a decoded resource image; mask bits set are transparent.
static std::vector<uint32_t> ToArgb(const res::Image& img) {
    std::vector<uint32_t> out(static_cast<size_t>(img.width) * img.height, 0);
    size_t stride = ((static_cast<size_t>(img.width) * img.bitsPerPixel + 31) / 32) * 4;
    size_t maskStride = ((static_cast<size_t>(img.width) + 31) / 32) * 4;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* row = img.bits.data() + y * stride;
        for (int x = 0; x < img.width; ++x) {
            if (y * stride + stride > img.bits.size()) break;
            COLORREF c = 0;
            switch (img.bitsPerPixel) {
            case 1:
            case 4:
            case 8: {
                int bpp = img.bitsPerPixel;
                int bit = x * bpp;
                unsigned idx = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                c = idx < img.palette.size() ? img.palette[idx] : 0;
                break;
            }
            case 24: c = RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            case 32: c = RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
            default: break;
            }
            bool transparent = false;
            if (!img.mask.empty() && y * maskStride + x / 8 < img.mask.size())
                transparent = (img.mask[y * maskStride + x / 8] >> (7 - x % 8)) & 1;
            uint32_t rgb = (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
                           GetBValue(c);
            out[static_cast<size_t>(y) * img.width + x] = transparent ? 0 : (0xFF000000u | rgb);
        }
    }
    return out;
}

struct Argb {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    backend::PixelView View() const { return {pixels.data(), width, height, width}; }
};

// The picture at scale times its size: the large one at 2, else the picture
// with each pixel repeated (icons and cursors have 16 colours or fewer).
static Argb AtScale(const res::Image& base, const res::Image* large, int scale) {
    const res::Image& from = large && scale == 2 ? *large : base;
    Argb a{ToArgb(from), from.width, from.height};
    int w = base.width * scale, h = base.height * scale;
    if (a.width != w || a.height != h) a = Argb{gdi::Resample(a.pixels, a.width, a.height, w, h, false), w, h};
    return a;
}

bool IconPixels(HICON icon, std::vector<uint32_t>& argb, int& width, int& height) {
    const res::Image* img = res::IconImage(icon);
    if (!img) return false;
    const int scale = backend::Scale();
    Argb a = AtScale(*img, scale == 2 ? res::LargeIconImage(icon) : nullptr, scale);
    argb = std::move(a.pixels);
    width = a.width;
    height = a.height;
    return true;
}

bool IconPixelsAsDrawn(HICON icon, std::vector<uint32_t>& argb, int& width, int& height) {
    const res::Image* img = res::IconImage(icon);
    if (!img) return false;
    argb = ToArgb(*img);
    width = img->width;
    height = img->height;
    return true;
}

// The program's own picture at the launcher's sizes, icons named
// "DESKTOP48" and so on in its resources, so that a desktop showing large
// icons shows the picture of the menu rather than the small face scaled up.
// They are stored as the desktop takes them and handed over in place.
static std::vector<backend::PixelView> DesktopSizes() {
    std::vector<backend::PixelView> out;
    for (const char* name : {"DESKTOP48", "DESKTOP64", "DESKTOP128", "DESKTOP256"}) {
        res::ArgbPicture p;
        if (res::FindDesktopIcon(res::ProgramInstance(), name, p)) out.push_back({p.pixels, p.width, p.height, p.width});
    }
    return out;
}

void ShowIconOnDesktop(uint32_t windowId, HICON icon) {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    if (!IconPixels(icon, argb, width, height)) return;
    std::vector<backend::PixelView> views{backend::PixelView{argb.data(), width, height, width}};
    for (const backend::PixelView& v : DesktopSizes()) views.push_back(v);
    backend::Current().SetIcon(windowId, views);
}

void ShowCursorOnDesktop(uint32_t windowId, HCURSOR cursor) {
    const res::Image* img = res::CursorImage(cursor);
    if (!img) return;
    int scale = backend::Scale();
    Argb argb = AtScale(*img, scale == 2 ? res::LargeCursorImage(cursor) : nullptr, scale);
    // The backend takes a mask of one bit per pixel, 1 = transparent.
    size_t stride = ((static_cast<size_t>(argb.width) + 31) / 32) * 4;
    std::vector<uint8_t> mask(stride * argb.height, 0);
    for (int y = 0; y < argb.height; ++y)
        for (int x = 0; x < argb.width; ++x)
            if ((argb.pixels[static_cast<size_t>(y) * argb.width + x] >> 24) == 0)
                mask[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    backend::Current().SetCursor(windowId, argb.View(), mask.data(),
                                 POINT{img->hotSpot.x * scale, img->hotSpot.y * scale});
}

}  // namespace user
