// What fontconfig answered, kept between runs. Asking it means parsing the
// desktop's whole font configuration, most of the time a start takes, and
// its answer changes only when a configuration file, a font folder or its
// environment does: each answer is kept with the times of all of them, and
// taken again only while every one still holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace gdi {

struct FileStamp {
    std::string path;
    int64_t mtimeNs = -1;  // -1: there is nothing at path
    bool operator==(const FileStamp&) const = default;
};

struct FontAnswer {
    std::string query;  // "sans-serif:regular" and so on
    std::string file;
    int index = 0;
};

// The metrics of an answer's face at one size, so that a start measures
// text without opening the file.
struct FontMeasure {
    std::string query;
    int pixelHeight = 0;
    TEXTMETRIC metrics{};
};

struct FontMatches {
    std::string environment;  // fontconfig's own variables, as they were
    std::vector<FileStamp> stamps;
    std::vector<FontAnswer> answers;
    // What made the measures: they stand only while it is the same and the
    // files of FreeType that measured are unchanged.
    std::string renderer;
    std::vector<FileStamp> made;
    std::vector<FontMeasure> measures;
};

// The file's text; a path with a line break in it is not kept.
std::string FormatFontMatches(const FontMatches& m);
// nullopt for anything but a file of FormatFontMatches's making.
std::optional<FontMatches> ParseFontMatches(std::string_view text);

FileStamp StampOf(const std::string& path);
// FONTCONFIG_FILE, FONTCONFIG_PATH and FONTCONFIG_SYSROOT, as one text.
std::string FontEnvironment();
// Whether the answers still stand: the same environment, every stamp as
// the file is now.
bool StillHolds(const FontMatches& m);
// Every stamp as the file is now.
bool StampsHold(const std::vector<FileStamp>& stamps);

}  // namespace gdi
