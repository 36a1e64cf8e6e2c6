/*
 * Writes an Image row by row through libpng, as 8-bit RGB or RGBA, and returns false if the file
 * cannot be opened or libpng reports an error.
 */
#include "png_file.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace posedraw {

// Clamps before rounding, so a value outside 0 to 255 cannot wrap: 300 gives 255, -5 gives 0 and
// 127.5 gives 128.
static unsigned char Byte(double v) {
    return static_cast<unsigned char>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
}

bool WritePng(const std::string& path, const Image& image, bool withAlpha) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(image.Width()) * channels);
    // libpng reports errors by jumping back here. file and row are created before this point, so
    // the jump skips neither destructor and both are released on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.Width(), image.Height(), 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            Rgb p = image.At(x, y);
            unsigned char* out = &row[static_cast<size_t>(x) * channels];
            out[0] = Byte(p.r);
            out[1] = Byte(p.g);
            out[2] = Byte(p.b);
            if (withAlpha) out[3] = Byte(image.AlphaAt(x, y) * 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace posedraw
