// Arbitrary bytes as a picture file: decode it and store it at every depth.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tools/rc/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rc::Rgba rgba;
    std::string error;
    if (!rc::DecodePng(std::span(data, size), rgba, error)) return 0;
    if (static_cast<size_t>(rgba.width) * rgba.height > 1 << 20) return 0;  // keep each run quick
    for (int depth : {1, 4, 8, 24}) {
        res::Image image;
        rc::ConvertPicture(rgba, depth, depth != 24, image, error);
    }
    return 0;
}
