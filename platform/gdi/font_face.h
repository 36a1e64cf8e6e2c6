// One opened font at one pixel size, with its metrics and a cache of rendered
// glyphs for the 256 single-byte characters. Text drawing reads only the
// cache; FreeType is called the first time a character is drawn. A face
// whose metrics were kept from an earlier run opens its file only then.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace gdi {

struct Glyph {
    int left = 0;  // bitmap offset from the pen position on the baseline
    int top = 0;   // rows above the baseline
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> alpha;  // width x rows coverage
};

class FontFace {
public:
    // Without a usable file the face still measures (estimated metrics) but
    // draws nothing. With known metrics the file waits for the first glyph.
    FontFace(const std::string& path, int index, int pixelHeight, bool bold, const TEXTMETRIC* known = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Opened() const { return opened_; }
    bool HoldsFile() const { return face_ != nullptr; }
    const TEXTMETRIC& Metrics() const { return metrics_; }
    const Glyph& GlyphOf(unsigned char c) {
        if (!loaded_[c]) Load(c);
        return glyphs_[c];
    }
    // Closes the file and forgets the rendered glyphs, keeping the metrics:
    // the next glyph asked for opens it again.
    void LetGo();

private:
    bool Open();
    void Load(unsigned char c);

    std::string path_;
    int index_ = 0;
    int ppem_ = 1;
    bool opened_ = false;
    FT_FaceRec_* face_ = nullptr;
    bool bold_ = false;
    bool embolden_ = false;
    TEXTMETRIC metrics_{};
    std::array<Glyph, 256> glyphs_{};
    std::array<bool, 256> loaded_{};
};

// The cached face for a font object, opened on first use. Text is measured
// with the face at scale 1 and drawn with the face at the canvas's scale,
// rendered at that many times the pixel height.
struct Font;
FontFace& FaceOf(Font& font);
// FreeType, started on the first face opened; null when it cannot start.
FT_LibraryRec_* FreeTypeLibrary();
FontFace& FaceOf(Font& font, int scale);
// Every face kept lets go of its file and glyphs (FontFace::LetGo), and
// fontconfig's configuration, if a question loaded it, goes.
void LetGoOfFaces();

}  // namespace gdi
