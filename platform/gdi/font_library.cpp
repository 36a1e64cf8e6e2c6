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

    FT_Library ft = nullptr;
    FcConfig* config = nullptr;
    std::vector<Entry> faces;

    Library() {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
        config = FcInitLoadConfigAndFonts();
    }
    ~Library() {
        faces.clear();
        if (ft) FT_Done_FreeType(ft);
        if (config) FcConfigDestroy(config);
    }

    // The file of the family's match, or the DejaVu font that is always installed.
    void Locate(bool bold, bool fixed, std::string& path, int& index) const {
        std::string fallback = std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans") + (fixed ? "Mono" : "") +
                               (bold ? "-Bold" : "") + ".ttf";
        path = fallback;
        index = 0;
        if (!config) return;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(fixed ? "monospace" : "sans-serif"));
        if (!pattern) return;
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            path = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }

    FontFace& Get(int pixelHeight, bool bold, bool fixed) {
        for (Entry& e : faces)
            if (e.pixelHeight == pixelHeight && e.bold == bold && e.fixed == fixed) return *e.face;
        std::string path;
        int index = 0;
        Locate(bold, fixed, path, index);
        auto face = std::make_unique<FontFace>(ft, path, index, pixelHeight, bold);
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

}  // namespace gdi
