// A FreeType face at one pixel height, with the glyphs of each character
// rendered once and kept.
#include <algorithm>
#include <cmath>

#include "platform/gdi/cp1252.h"
#include "platform/gdi/font_calls.h"
#include "platform/gdi/font_face.h"

namespace gdi {
namespace {

// FreeType's 26.6 values count 64ths of a pixel. Adding 32 rounds to nearest: 480 (7.5 pixels)
// gives 8.
int Round26(long v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

FontFace::FontFace(const std::string& path, int index, int pixelHeight, bool bold, const TEXTMETRIC* known)
    : path_(path), index_(index), ppem_(std::max(1, pixelHeight)), bold_(bold) {
    if (known) {
        metrics_ = *known;
        opened_ = true;
        return;
    }
    const int ppem = ppem_;
    opened_ = Open();
    TEXTMETRIC& m = metrics_;
    m.tmWeight = bold ? 700 : 400;
    if (!face_) {
        m.tmAscent = (ppem * 4 + 2) / 5;
        m.tmDescent = ppem - m.tmAscent + (ppem + 4) / 5;
        m.tmHeight = m.tmAscent + m.tmDescent;
        m.tmAveCharWidth = (ppem + 1) / 2;
        m.tmMaxCharWidth = ppem;
        m.tmInternalLeading = m.tmHeight - ppem;
        for (Glyph& g : glyphs_) g.advance = m.tmAveCharWidth;
        loaded_.fill(true);
        return;
    }
    if (FT_IS_SCALABLE(face_)) {
        double scale = static_cast<double>(ppem) / face_->units_per_EM;
        m.tmAscent = static_cast<int>(std::lround(face_->ascender * scale));
        m.tmDescent = static_cast<int>(std::lround(-face_->descender * scale));
    } else {
        m.tmAscent = Round26(face_->size->metrics.ascender);
        m.tmDescent = Round26(-face_->size->metrics.descender);
    }
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - ppem);
    m.tmExternalLeading = 0;
    m.tmMaxCharWidth = Round26(face_->size->metrics.max_advance);
    m.tmAveCharWidth = GlyphOf('x').advance;
}

FontFace::~FontFace() {
    if (face_) FreeTypeApi()->FT_Done_Face(face_);
}

bool FontFace::Open() {
    FT_Library library = FreeTypeLibrary();
    const FreeTypeCalls* ft = FreeTypeApi();
    if (!library || ft->FT_New_Face(library, path_.c_str(), index_, &face_) != 0) face_ = nullptr;
    if (face_ && ft->FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(ppem_)) != 0) {
        ft->FT_Done_Face(face_);
        face_ = nullptr;
    }
    if (face_) embolden_ = bold_ && !(face_->style_flags & FT_STYLE_FLAG_BOLD);
    return face_ != nullptr;
}

// The glyphs of a break's large text and its bold face are drawn a few
// minutes a day: between breaks neither their pixels nor the file's pages
// need to stay.
void FontFace::LetGo() {
    if (!opened_) return;
    if (face_) FreeTypeApi()->FT_Done_Face(face_);
    face_ = nullptr;
    glyphs_ = {};
    loaded_.fill(false);
}

void FontFace::Load(unsigned char c) {
    loaded_[c] = true;
    Glyph& g = glyphs_[c];
    unsigned cp = Cp1252CodePoint(c);
    if (cp < 0x20 || cp == 0x7F) return;  // control characters have no shape and no width
    if (!face_ && !Open()) {
        // The file went since it was let go or measured: the text keeps its
        // measure.
        g.advance = metrics_.tmAveCharWidth;
        return;
    }
    const FreeTypeCalls* ft = FreeTypeApi();
    if (ft->FT_Load_Char(face_, cp, FT_LOAD_DEFAULT) != 0) return;
    FT_GlyphSlot slot = face_->glyph;
    if (embolden_) ft->FT_GlyphSlot_Embolden(slot);
    if (ft->FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    g.advance = Round26(slot->advance.x);
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.alpha.resize(static_cast<size_t>(g.width) * g.rows);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(src, src + g.width, g.alpha.begin() + static_cast<ptrdiff_t>(y) * g.width);
    }
}

}  // namespace gdi
