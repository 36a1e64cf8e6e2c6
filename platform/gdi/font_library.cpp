// Finds the desktop's sans-serif and monospace fonts with fontconfig (or in
// its answers kept from an earlier run) and keeps every face it opens for
// the life of the process.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/gdi/font_matches.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/profile_io.h"
#include "platform/kernel/program_name.h"
#include "platform/kernel/user_dirs.h"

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
    FcConfig* config = nullptr;  // loaded only for a question the kept answers lack
    std::optional<FontMatches> kept;
    std::vector<Entry> faces;

    Library() {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
        const profile::FileContent file = profile::ReadFile(MatchesPath(), 64 * 1024);
        if (file.state == profile::FileContent::State::Read) kept = ParseFontMatches(file.bytes);
        if (kept && !StillHolds(*kept)) kept.reset();
    }
    ~Library() {
        faces.clear();
        if (ft) FT_Done_FreeType(ft);
        DropConfig();
    }

    static std::string MatchesPath() { return kv::CacheHome() + "/" + kv::ProgramName() + "/font-matches"; }

    static std::string Fallback(bool bold, bool fixed) {
        return std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans") + (fixed ? "Mono" : "") +
               (bold ? "-Bold" : "") + ".ttf";
    }

    // Everything whose change could change fontconfig's answers: the files
    // and folders it read, the folders holding them (a file added there),
    // the places of the user's own configuration and fonts, and the fonts.
    std::vector<FileStamp> Stamps(const std::vector<FontAnswer>& answers) const {
        std::vector<std::string> paths;
        auto add = [&paths](const std::string& path) {
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
        };
        auto addList = [&](FcStrList* list, bool parents) {
            if (!list) return;
            while (FcChar8* item = FcStrListNext(list)) {
                const std::string path = reinterpret_cast<const char*>(item);
                add(path);
                if (parents && path.find('/') != std::string::npos) add(path.substr(0, path.rfind('/')));
            }
            FcStrListDone(list);
        };
        addList(FcConfigGetConfigFiles(config), true);
        addList(FcConfigGetConfigDirs(config), false);
        addList(FcConfigGetFontDirs(config), false);
        const std::string home = kv::HomeDirectory(), conf = kv::ConfigHome() + "/fontconfig";
        for (const std::string& p : {conf, conf + "/fonts.conf", conf + "/conf.d", home + "/.fonts.conf",
                                     home + "/.fonts.conf.d", home + "/.fonts", kv::DataHome() + "/fonts"})
            add(p);
        for (const FontAnswer& a : answers) add(a.file);
        std::vector<FileStamp> stamps;
        for (const std::string& p : paths) stamps.push_back(StampOf(p));
        return stamps;
    }

    // The file of the family's best match, or false when fontconfig has none.
    bool Locate(bool bold, bool fixed, std::string& path, int& index) {
        const std::string query = std::string(fixed ? "monospace" : "sans-serif") + (bold ? ":bold" : ":regular");
        if (kept)
            for (const FontAnswer& a : kept->answers)
                if (a.query == query) {
                    path = a.file;
                    index = a.index;
                    return true;
                }
        if (!config) config = FcInitLoadConfigAndFonts();
        if (!config || !Ask(bold, fixed, path, index)) return false;
        if (!kept) kept = FontMatches{FontEnvironment(), {}, {}};
        kept->answers.push_back({query, path, index});
        kept->stamps = Stamps(kept->answers);
        kv::MakeDirectories(kv::CacheHome() + "/" + kv::ProgramName());
        profile::ReplaceFile(MatchesPath(), FormatFontMatches(*kept), 0600);
        return true;
    }

    // The whole configuration with its caches, a third of a megabyte, kept
    // for the questions that come together (a start, a break's first
    // paint) and loaded again should another come.
    void DropConfig() {
        if (config) FcConfigDestroy(config);
        config = nullptr;
    }

    bool Ask(bool bold, bool fixed, std::string& path, int& index) const {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(fixed ? "monospace" : "sans-serif"));
        if (!pattern) return false;
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        bool found = match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
        if (found) {
            path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return found;
    }

    FontFace& Get(int pixelHeight, bool bold, bool fixed) {
        for (Entry& e : faces)
            if (e.pixelHeight == pixelHeight && e.bold == bold && e.fixed == fixed) return *e.face;
        std::string path;
        int index = 0;
        std::unique_ptr<FontFace> face;
        if (Locate(bold, fixed, path, index)) face = std::make_unique<FontFace>(ft, path, index, pixelHeight, bold);
        if (!face || !face->Opened()) face = std::make_unique<FontFace>(ft, Fallback(bold, fixed), 0, pixelHeight, bold);
        faces.push_back(Entry{pixelHeight, bold, fixed, std::move(face)});
        return *faces.back().face;
    }
};

Library& Fonts() {
    static Library library;
    return library;
}

}  // namespace

void LetGoOfFaces() {
    for (Library::Entry& e : Fonts().faces) e.face->LetGo();
    Fonts().DropConfig();
}

FontFace& FaceOf(Font& font) {
    if (!font.face) font.face = &Fonts().Get(font.pixelHeight, font.bold, font.fixed);
    return *font.face;
}

FontFace& FaceOf(Font& font, int scale) {
    if (scale == 1) return FaceOf(font);
    if (font.scaledAt != scale) {
        font.scaledFace = &Fonts().Get(font.pixelHeight * scale, font.bold, font.fixed);
        font.scaledAt = scale;
    }
    return *font.scaledFace;
}

}  // namespace gdi
