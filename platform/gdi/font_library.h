// The faces the program draws with, found with fontconfig or in its answers
// kept from an earlier run, with the metrics of each size asked kept beside
// them: a start with valid kept answers measures text without FreeType.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/gdi/font_matches.h"

struct _FcConfig;

namespace gdi {

class FontLibrary {
public:
    // matchesPath: the file the answers are kept in.
    explicit FontLibrary(std::string matchesPath);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Kept for the life of the library.
    FontFace& Get(int pixelHeight, bool bold, bool fixed);
    // Every face lets go of its file and glyphs, and fontconfig's
    // configuration goes.
    void LetGo();

private:
    struct Entry {
        int pixelHeight;
        bool bold;
        bool fixed;
        std::unique_ptr<FontFace> face;
    };

    std::vector<FileStamp> Stamps(const std::vector<FontAnswer>& answers) const;
    bool Locate(const std::string& query, bool bold, bool fixed, std::string& path, int& index, bool& changed);
    bool Ask(bool bold, bool fixed, std::string& path, int& index) const;
    const TEXTMETRIC* KeptMeasure(const std::string& query, int pixelHeight) const;
    void Keep() const;
    void DropConfig();

    std::string matchesPath_;
    _FcConfig* config_ = nullptr;  // loaded only for a question the kept answers lack
    std::optional<FontMatches> kept_;
    std::vector<Entry> faces_;
};

}  // namespace gdi
