#include <vector>

#include "platform/backend/backend.h"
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

bool IconPixels(HICON icon, std::vector<uint32_t>& argb, int& width, int& height) {
    const res::Image* img = res::IconImage(icon);
    if (!img) return false;
    argb = ToArgb(*img);
    width = img->width;
    height = img->height;
    return true;
}

void ShowIconOnDesktop(uint32_t windowId, HICON icon) {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    if (IconPixels(icon, argb, width, height))
        backend::Current().SetIcon(windowId, backend::PixelView{argb.data(), width, height, width});
}

}  // namespace user
