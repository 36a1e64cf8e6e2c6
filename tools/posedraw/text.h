// Labels in the desktop's sans-serif font (fontconfig finds it, FreeType
// renders it anti-aliased).
#pragma once

#include <memory>
#include <string>

#include "raster.h"

namespace posedraw {

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Loaded() const;
    // Draws text with its top-left (or top-right) corner at (x, y); returns
    // its width in pixels.
    int Draw(Image& image, double x, double y, double pixelSize, const std::string& text, Rgb colour,
             bool alignRight);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace posedraw
