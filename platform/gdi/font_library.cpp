// Finds the desktop's sans-serif and monospace fonts with fontconfig (or in
// its answers kept from an earlier run) and keeps every face it opens for
// the life of the process.
#include "platform/gdi/font_library.h"

#include <algorithm>

#include "platform/gdi/font_calls.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/profile_io.h"
#include "platform/kernel/program_name.h"
#include "platform/kernel/user_dirs.h"

namespace gdi {
namespace {

// The program draws with a handful of sizes; a file that kept every size
// ever asked would outgrow what is read back.
constexpr size_t kMaxMeasures = 64;

struct FreeType {
    FT_Library library = nullptr;
    bool tried = false;
    ~FreeType() { Done(); }
    void Done() {
        if (library) FreeTypeApi()->FT_Done_FreeType(library);
        library = nullptr;
        tried = false;
    }
};

// Configurations of any library alive: fontconfig goes only at none.
int liveConfigs = 0;

FreeType& TheFreeType() {
    static FreeType freeType;
    return freeType;
}

std::string Fallback(bool bold, bool fixed) {
    return std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans") + (fixed ? "Mono" : "") +
           (bold ? "-Bold" : "") + ".ttf";
}

std::string Query(bool bold, bool fixed) {
    return std::string(fixed ? "monospace" : "sans-serif") + (bold ? ":bold" : ":regular");
}

std::string Text(const FileStamp& s) { return s.path + " " + std::to_string(s.mtimeNs); }

// What the kept measures came from besides FreeType's files: its variable
// and the program that measured.
std::string Renderer() {
    const char* properties = std::getenv("FREETYPE_PROPERTIES");
    return std::string("FREETYPE_PROPERTIES=") + (properties ? properties : "") + ";" +
           Text(StampOf("/proc/self/exe"));
}

std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

FT_LibraryRec_* FreeTypeLibrary() {
    FreeType& f = TheFreeType();
    if (!f.tried) {
        const FreeTypeCalls* ft = FreeTypeApi();
        if (!ft || ft->FT_Init_FreeType(&f.library) != 0) f.library = nullptr;
    }
    f.tried = true;
    return f.library;
}

FontLibrary::FontLibrary(std::string matchesPath) : matchesPath_(std::move(matchesPath)) {
    TheFreeType();  // made first, so that it outlives the faces
    const profile::FileContent file = profile::ReadFile(matchesPath_, 64 * 1024);
    if (file.state == profile::FileContent::State::Read) kept_ = ParseFontMatches(file.bytes);
    if (kept_ && !StillHolds(*kept_)) kept_.reset();
    if (!kept_) return;
    const std::string renderer = Renderer();
    if (kept_->renderer == renderer && StampsHold(kept_->made)) return;
    kept_->renderer = renderer;
    kept_->made.clear();
    kept_->measures.clear();
}

FontLibrary::~FontLibrary() {
    faces_.clear();
    DropConfig();
}

// Everything whose change could change fontconfig's answers: the files
// and folders it read, the folders holding them (a file added there),
// the places of the user's own configuration and fonts, and the fonts.
std::vector<FileStamp> FontLibrary::Stamps(const std::vector<FontAnswer>& answers) const {
    const FontconfigCalls& fc = *FontconfigApi();
    std::vector<std::string> paths;
    auto add = [&paths](const std::string& path) {
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    };
    auto addList = [&](FcStrList* list, bool parents) {
        if (!list) return;
        while (FcChar8* item = fc.FcStrListNext(list)) {
            const std::string path = reinterpret_cast<const char*>(item);
            add(path);
            if (parents && path.find('/') != std::string::npos) add(Folder(path));
        }
        fc.FcStrListDone(list);
    };
    addList(fc.FcConfigGetConfigFiles(config_), true);
    addList(fc.FcConfigGetConfigDirs(config_), false);
    addList(fc.FcConfigGetFontDirs(config_), false);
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
bool FontLibrary::Locate(const std::string& query, bool bold, bool fixed, std::string& path, int& index,
                         bool& changed) {
    if (kept_)
        for (const FontAnswer& a : kept_->answers)
            if (a.query == query) {
                path = a.file;
                index = a.index;
                return true;
            }
    const FontconfigCalls* fc = FontconfigApi();
    if (!config_ && fc) {
        config_ = fc->FcInitLoadConfigAndFonts();
        if (config_) ++liveConfigs;
    }
    if (!config_ || !Ask(bold, fixed, path, index)) return false;
    if (!kept_) kept_ = FontMatches{FontEnvironment(), {}, {}, Renderer(), {}, {}};
    kept_->answers.push_back({query, path, index});
    kept_->stamps = Stamps(kept_->answers);
    changed = true;
    return true;
}

bool FontLibrary::Ask(bool bold, bool fixed, std::string& path, int& index) const {
    const FontconfigCalls& fc = *FontconfigApi();
    FcPattern* pattern = fc.FcNameParse(reinterpret_cast<const FcChar8*>(fixed ? "monospace" : "sans-serif"));
    if (!pattern) return false;
    fc.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc.FcConfigSubstitute(config_, pattern, FcMatchPattern);
    fc.FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc.FcFontMatch(config_, pattern, &result);
    FcChar8* file = nullptr;
    bool found = match && fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        path = reinterpret_cast<const char*>(file);
        if (fc.FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    if (match) fc.FcPatternDestroy(match);
    fc.FcPatternDestroy(pattern);
    return found;
}

const TEXTMETRIC* FontLibrary::KeptMeasure(const std::string& query, int pixelHeight) const {
    if (kept_)
        for (const FontMeasure& m : kept_->measures)
            if (m.query == query && m.pixelHeight == pixelHeight) return &m.metrics;
    return nullptr;
}

void FontLibrary::Keep() const {
    kv::MakeDirectories(Folder(matchesPath_));
    profile::ReplaceFile(matchesPath_, FormatFontMatches(*kept_), 0600);
}

// The whole configuration with its caches, a third of a megabyte, kept
// for the questions that come together (a start, a break's first
// paint) and loaded again should another come.
void FontLibrary::DropConfig() {
    if (!config_) return;
    FontconfigApi()->FcConfigDestroy(config_);
    config_ = nullptr;
    --liveConfigs;
}

// Minimized all day, the program needs neither library: they and the
// libraries they brought (some two hundred kilobytes of pages) come back
// with the next face opened.
void FontLibrary::LetGo() {
    for (Entry& e : faces_) e.face->LetGo();
    DropConfig();
    if (FontFace::OpenFaces() > 0 || liveConfigs > 0) return;
    TheFreeType().Done();
    CloseFontLibraries();
}

FontFace& FontLibrary::Get(int pixelHeight, bool bold, bool fixed) {
    for (Entry& e : faces_)
        if (e.pixelHeight == pixelHeight && e.bold == bold && e.fixed == fixed) return *e.face;
    const std::string query = Query(bold, fixed);
    std::string path;
    int index = 0;
    bool changed = false;
    std::unique_ptr<FontFace> face;
    if (Locate(query, bold, fixed, path, index, changed)) {
        const TEXTMETRIC* known = KeptMeasure(query, pixelHeight);
        face = std::make_unique<FontFace>(path, index, pixelHeight, bold, known);
        if (!known && face->HoldsFile() && kept_->measures.size() < kMaxMeasures) {
            if (kept_->made.empty() && !FreeTypeFile().empty()) kept_->made.push_back(StampOf(FreeTypeFile()));
            kept_->measures.push_back({query, pixelHeight, face->Metrics()});
            changed = true;
        }
    }
    if (!face || !face->Opened()) face = std::make_unique<FontFace>(Fallback(bold, fixed), 0, pixelHeight, bold);
    if (changed) Keep();
    faces_.push_back(Entry{pixelHeight, bold, fixed, std::move(face)});
    return *faces_.back().face;
}

namespace {

FontLibrary& Fonts() {
    static FontLibrary library(kv::CacheHome() + "/" + kv::ProgramName() + "/font-matches");
    return library;
}

}  // namespace

void LetGoOfFaces() { Fonts().LetGo(); }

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
