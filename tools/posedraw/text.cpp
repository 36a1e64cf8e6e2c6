// Labels drawn in the desktop's sans-serif font through fontconfig and
// FreeType.
#include "text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace posedraw {

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Impl() {
        // The face goes first, because closing the library also frees the faces it still holds.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

static std::string SansFontFile() {
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        // The string belongs to match, so it must be copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

Font::Font() : impl_(std::make_unique<Impl>()) {
    std::string file = SansFontFile();
    if (file.empty() || FT_Init_FreeType(&impl_->library) != 0) return;
    if (FT_New_Face(impl_->library, file.c_str(), 0, &impl_->face) != 0) impl_->face = nullptr;
}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
Font::~Font() = default;

bool Font::Loaded() const { return impl_->face != nullptr; }

int Font::Draw(Image& image, double x, double y, double pixelSize, const std::string& text, Rgb colour,
               bool alignRight) {
    FT_Face face = impl_->face;
    if (!face) return 0;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize + 0.5));
    auto measure = [&] {
        long width = 0;
        for (unsigned char c : text)
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x;
        // Advances are in 1/64 pixel and are summed before the fraction is dropped: 1248 gives 19.
        return static_cast<int>(width >> 6);
    };
    int width = measure();
    double penX = alignRight ? x - width : x;
    // y is the top of the text, while glyphs are placed from the baseline, one ascender lower.
    int baseline = static_cast<int>(y + (face->size->metrics.ascender >> 6));
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        int left = static_cast<int>(penX) + face->glyph->bitmap_left;
        int top = baseline - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col)
                image.Blend(left + int(col), top + int(row), colour, bm.buffer[row * bm.pitch + col] / 255.0);
        penX += face->glyph->advance.x / 64.0;
    }
    return width;
}

}  // namespace posedraw
