// Finds the desktop's sans-serif and monospace fonts with fontconfig and
// keeps every face it opens for the life of the process.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/gdi/objects.h"

namespace gdi {
namespace {

struct Library {
    struct Entry {
        int pixelHeight;
        bool bold;
        bool fixed;
        std::unique_ptr<FontFace> face;
    };

    // A failed start-up leaves ft or config null. FontFace and Locate both test for that, so text
    // falls back to estimated metrics instead of stopping the program.
    FT_Library ft = nullptr;
    FcConfig* config = nullptr;
    std::vector<Entry> faces;

    Library() {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
        config = FcInitLoadConfigAndFonts();
    }
    ~Library() {
        // Each face calls FT_Done_Face when destroyed, so the faces must go before the FreeType
        // library they were opened from.
        faces.clear();
        if (ft) FT_Done_FreeType(ft);
        if (config) FcConfigDestroy(config);
    }

    // Used when fontconfig offers no file or its file does not open. Bold and fixed together give
    // DejaVuSansMono-Bold.ttf.
    static std::string Fallback(bool bold, bool fixed) {
        return std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans") + (fixed ? "Mono" : "") +
               (bold ? "-Bold" : "") + ".ttf";
    }

    // The file of the family's best match, or false when fontconfig has none.
    bool Locate(bool bold, bool fixed, std::string& path, int& index) const {
        if (!config) return false;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(fixed ? "monospace" : "sans-serif"));
        if (!pattern) return false;
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        // Substitution applies the configured aliases that turn a generic name into real families,
        // so it has to come before the match.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        bool found = match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
        // file points into match, so the name is copied before match is destroyed. The index
        // selects a face inside a collection file.
        if (found) {
            path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return found;
    }

    // Fonts keep the address returned here. The vector may move its entries as it grows, but each
    // face stays put behind its unique_ptr.
    FontFace& Get(int pixelHeight, bool bold, bool fixed) {
        for (Entry& e : faces)
            if (e.pixelHeight == pixelHeight && e.bold == bold && e.fixed == fixed) return *e.face;
        std::string path;
        int index = 0;
        std::unique_ptr<FontFace> face;
        if (Locate(bold, fixed, path, index)) face = std::make_unique<FontFace>(ft, path, index, pixelHeight, bold);
        if (!face || !face->Opened()) face = std::make_unique<FontFace>(ft, Fallback(bold, fixed), 0, pixelHeight, bold);
        // A fallback that failed to open is stored too, so later requests find it instead of
        // trying the files again.
        faces.push_back(Entry{pixelHeight, bold, fixed, std::move(face)});
        return *faces.back().face;
    }
};

Library& Fonts() {
    static Library library;
    return library;
}

}  // namespace

FontFace& FaceOf(Font& font) {
    if (!font.face) font.face = &Fonts().Get(font.pixelHeight, font.bold, font.fixed);
    return *font.face;
}

FontFace& FaceOf(Font& font, int scale) {
    if (scale == 1) return FaceOf(font);
    // scaledAt starts at 0, so the first scaled request always looks the face up. An 11-pixel font
    // at scale 2 asks for a 22-pixel face; a new scale replaces the pointer, while the old face
    // stays in the library.
    if (font.scaledAt != scale) {
        font.scaledFace = &Fonts().Get(font.pixelHeight * scale, font.bold, font.fixed);
        font.scaledAt = scale;
    }
    return *font.scaledFace;
}

}  // namespace gdi
