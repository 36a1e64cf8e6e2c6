// The fontconfig answers kept on disk between runs, written as lines of text
// and read back only while the files they came from are unchanged.
#include "platform/gdi/font_matches.h"

#include <sys/stat.h>

#include <array>

#include <charconv>
#include <cstdlib>

namespace gdi {

namespace {

constexpr std::string_view kHeader = "font matches 1\n";
// A file of ours holds a few hundred lines at most.
constexpr size_t kMaxLines = 4096;

bool OneLine(std::string_view text) { return text.find('\n') == std::string_view::npos; }

template <class T>
bool Number(std::string_view text, T& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// "word rest": the first word and all after its space.
bool Split(std::string_view line, std::string_view& word, std::string_view& rest) {
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    word = line.substr(0, space);
    rest = line.substr(space + 1);
    return true;
}

// The measure's numbers in the order they are written.
std::array<int*, 8> Fields(TEXTMETRIC& m) {
    return {&m.tmHeight,         &m.tmAscent,       &m.tmDescent,      &m.tmInternalLeading,
            &m.tmExternalLeading, &m.tmAveCharWidth, &m.tmMaxCharWidth, &m.tmWeight};
}

}  // namespace

std::string FormatFontMatches(const FontMatches& m) {
    std::string out(kHeader);
    if (OneLine(m.environment)) out += "environment " + m.environment + "\n";
    for (const FileStamp& s : m.stamps)
        if (OneLine(s.path)) out += "stamp " + std::to_string(s.mtimeNs) + " " + s.path + "\n";
    for (const FontAnswer& a : m.answers)
        if (OneLine(a.file) && OneLine(a.query) && a.query.find(' ') == std::string::npos)
            out += "answer " + std::to_string(a.index) + " " + a.query + " " + a.file + "\n";
    if (!OneLine(m.renderer)) return out;
    out += "renderer " + m.renderer + "\n";
    for (const FileStamp& s : m.made)
        if (OneLine(s.path)) out += "made " + std::to_string(s.mtimeNs) + " " + s.path + "\n";
    for (FontMeasure f : m.measures) {
        if (!OneLine(f.query) || f.query.find(' ') != std::string::npos || f.query.empty()) continue;
        out += "measure " + std::to_string(f.pixelHeight) + " " + f.query;
        for (const int* n : Fields(f.metrics)) out += " " + std::to_string(*n);
        out += "\n";
    }
    return out;
}

std::optional<FontMatches> ParseFontMatches(std::string_view text) {
    if (!text.starts_with(kHeader)) return std::nullopt;
    text.remove_prefix(kHeader.size());
    FontMatches m;
    bool environment = false;
    for (size_t lines = 0; !text.empty(); ++lines) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos || lines == kMaxLines) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        std::string_view kind, rest, field;
        if (!Split(line, kind, rest)) return std::nullopt;
        if (kind == "environment") {
            m.environment = rest;
            environment = true;
        } else if (kind == "stamp" || kind == "made") {
            FileStamp s;
            if (!Split(rest, field, rest) || !Number(field, s.mtimeNs) || rest.empty()) return std::nullopt;
            s.path = rest;
            (kind == "stamp" ? m.stamps : m.made).push_back(std::move(s));
        } else if (kind == "answer") {
            FontAnswer a;
            std::string_view query;
            if (!Split(rest, field, rest) || !Number(field, a.index) || a.index < 0 || !Split(rest, query, rest) ||
                query.empty() || rest.empty())
                return std::nullopt;
            a.query = query;
            a.file = rest;
            m.answers.push_back(std::move(a));
        } else if (kind == "renderer") {
            m.renderer = rest;
        } else if (kind == "measure") {
            FontMeasure f;
            std::string_view query;
            if (!Split(rest, field, rest) || !Number(field, f.pixelHeight) || f.pixelHeight <= 0 ||
                !Split(rest, query, rest) || query.empty())
                return std::nullopt;
            f.query = query;
            const std::array<int*, 8> fields = Fields(f.metrics);
            for (size_t i = 0; i < fields.size(); ++i) {
                const bool last = i + 1 == fields.size();
                if (last) field = rest;
                else if (!Split(rest, field, rest)) return std::nullopt;
                if (!Number(field, *fields[i]) || *fields[i] < 0) return std::nullopt;
            }
            m.measures.push_back(std::move(f));
        } else {
            return std::nullopt;
        }
    }
    if (!environment) return std::nullopt;
    return m;
}

FileStamp StampOf(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return {path, -1};
    return {path, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string FontEnvironment() {
    std::string out;
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        const char* value = std::getenv(name);
        out += std::string(name) + "=" + (value ? value : "") + ";";
    }
    return out;
}

bool StampsHold(const std::vector<FileStamp>& stamps) {
    for (const FileStamp& s : stamps)
        if (StampOf(s.path) != s) return false;
    return true;
}

bool StillHolds(const FontMatches& m) { return m.environment == FontEnvironment() && StampsHold(m.stamps); }

}  // namespace gdi
