// Reading PNG pictures and storing them at the depth a script names, with a
// large picture beside where one exists.
#include "tools/rc/picture.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <map>

#include "platform/kernel/container_format.h"

namespace rc {

// Pixels of 4-bit pictures store positions in this table, so the order is part of the stored
// result. Index 7 is the lighter grey and index 8 the darker one.
const COLORREF kStandardPalette[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

bool DecodePng(std::span<const uint8_t> file, Rgba& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        error = std::string("not a readable PNG: ") + image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > res::format::kMaxImageSide ||
        image.height > res::format::kMaxImageSide) {
        png_image_free(&image);
        error = "picture size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " is outside 1 to " + std::to_string(res::format::kMaxImageSide);
        return false;
    }
    // A tiny file may declare a huge picture; refuse it before decoding into memory.
    if (static_cast<uint64_t>(image.width) * image.height > kMaxPicturePixels) {
        png_image_free(&image);
        error = "picture size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " has more than " + std::to_string(kMaxPicturePixels) + " pixels";
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format as well
    // as the width and height. The row stride of 0 passed below asks for rows without padding, as
    // At expects.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ReadPngFile(const std::filesystem::path& path, Rgba& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in) {
        error = path.filename().string() + ": cannot be read";
        return false;
    }
    if (DecodePng(bytes, out, error)) return true;
    error = path.filename().string() + ": " + error;
    return false;
}

std::filesystem::path LargePicturePath(const std::filesystem::path& path) {
    return path.parent_path() / (path.stem().string() + "@2x" + path.extension().string());
}

namespace {

struct Pixel {
    uint8_t r, g, b;
    bool transparent;
};

// The pixel's colour over white; its alpha decides the mask.
Pixel At(const Rgba& in, int x, int y) {
    const uint8_t* p = &in.pixels[(static_cast<size_t>(y) * in.width + x) * 4];
    // Adding 127 before the division rounds to the nearest value. Black at alpha 128 gives (0 +
    // 255 * 127 + 127) / 255 = 127, alpha 255 leaves the colour unchanged, and alpha 0 gives
    // white.
    auto over = [a = p[3]](uint8_t c) { return static_cast<uint8_t>((c * a + 255 * (255 - a) + 127) / 255); };
    return {over(p[0]), over(p[1]), over(p[2]), p[3] < 128};
}

// Picks the smallest squared distance in RGB. The strict comparison lets the lower index win a
// tie: grey 160 is 32 away from both 192 and 128 in each channel, so it becomes 7, not 8.
int Nearest16(const Pixel& px) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        long dr = px.r - GetRValue(kStandardPalette[i]);
        long dg = px.g - GetGValue(kStandardPalette[i]);
        long db = px.b - GetBValue(kStandardPalette[i]);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Packs pixels from the high bits down. For x = 3 at 4 bits, bit is 12, so the index goes to the
// low half of byte 1. The value is ORed in, so the bits must start at zero and each pixel may be
// written only once.
void PutIndex(std::vector<uint8_t>& bits, size_t row, int x, int bpp, int index) {
    size_t bit = static_cast<size_t>(x) * bpp;
    int shift = 8 - bpp - static_cast<int>(bit % 8);
    bits[row + bit / 8] |= static_cast<uint8_t>(index << shift);
}

}  // namespace

bool ConvertPicture(const Rgba& in, int depth, bool keepMask, res::Image& out, std::string& error) {
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24) {
        error = "depth must be 1, 4, 8 or 24";
        return false;
    }
    out = res::Image{};
    out.width = in.width;
    out.height = in.height;
    out.bitsPerPixel = depth;
    size_t stride = res::format::RowBytes(in.width, depth);
    out.bits.assign(stride * in.height, 0);
    std::map<COLORREF, int> own;
    if (depth == 1) out.palette = {RGB(0, 0, 0), RGB(255, 255, 255)};
    if (depth == 4) out.palette.assign(std::begin(kStandardPalette), std::end(kStandardPalette));
    for (int y = 0; y < in.height; ++y) {
        size_t row = stride * y;
        for (int x = 0; x < in.width; ++x) {
            Pixel px = At(in, x, y);
            switch (depth) {
                case 1:
                    // Brightness weighted per channel, in thousandths, against a threshold of 128.
                    // Pure green gives 149685 and turns white, pure red gives 76245 and stays
                    // black. Black needs no write because the rows start as zeros.
                    if (299 * px.r + 587 * px.g + 114 * px.b >= 128000) PutIndex(out.bits, row, x, 1, 1);
                    break;
                case 4:
                    PutIndex(out.bits, row, x, 4, Nearest16(px));
                    break;
                case 8: {
                    COLORREF c = RGB(px.r, px.g, px.b);
                    auto it = own.find(c);
                    if (it == own.end()) {
                        // The 256th distinct colour still fits, the 257th fails. Colours are
                        // counted after blending over white, so partly transparent edges can add
                        // many.
                        if (own.size() == 256) {
                            error = "more than 256 colours for an 8-bit picture";
                            return false;
                        }
                        // Indexes are given out in order of first appearance and the palette grows
                        // in step, so palette[index] is the pixel's colour.
                        it = own.emplace(c, static_cast<int>(own.size())).first;
                        out.palette.push_back(c);
                    }
                    out.bits[row + x] = static_cast<uint8_t>(it->second);
                    break;
                }
                default:
                    // The stored order is blue, green, red, the reverse of the decoded pixels.
                    out.bits[row + 3 * x] = px.b;
                    out.bits[row + 3 * x + 1] = px.g;
                    out.bits[row + 3 * x + 2] = px.r;
            }
        }
    }
    if (keepMask) {
        // The mask has one bit per pixel whatever the depth, so it needs its own stride. A set bit
        // means transparent.
        size_t maskStride = res::format::RowBytes(in.width, 1);
        out.mask.assign(maskStride * in.height, 0);
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x)
                if (At(in, x, y).transparent) PutIndex(out.mask, maskStride * y, x, 1, 1);
    }
    return true;
}

}  // namespace rc
